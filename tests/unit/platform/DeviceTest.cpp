/*
 * Checks how the device layer answers questions about its surroundings and how it hands addresses
 * to the outside. Language, reachability and platform can each be overridden, and clearing a
 * language or reachability override with nullopt brings detection back. Addresses are either
 * recorded in a list or passed to an opener program, which one test replaces with a shell script
 * that reports its arguments through a FIFO. Environment variables, temporary folders and captured
 * log lines make the effects visible, and the changed variables are restored when their scope
 * ends.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/Device.h"
#include "engine/platform/web/BrowserPage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::Device;
using engine::NetworkReachability;
using engine::RuntimePlatform;
using engine::SystemLanguage;
using engine::UrlOpening;
using testing_support::LogCapture;
using testing_support::TempFolder;

namespace {

TEST(SystemLanguage, LocaleTagsMapToTheEngineLanguages) {
    // The language part is read without regard to case, "-" and "_" both separate, and endings
    // such as .UTF-8 and @euro do not matter. Empty, C and POSIX mean English, and an unlisted
    // language gives Unknown. Bare zh stays Chinese until a script or region narrows it.
    const struct {
        const char* Locale;
        SystemLanguage Language;
    } cases[] = {
        {"en", SystemLanguage::English},
        {"en_US.UTF-8", SystemLanguage::English},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"ru_RU", SystemLanguage::Russian},
        {"uk-UA", SystemLanguage::Ukrainian},
        {"be_BY", SystemLanguage::Belarusian},
        {"es-419", SystemLanguage::Spanish},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"fr_CA", SystemLanguage::French},
        {"de_DE@euro", SystemLanguage::German},
        {"it", SystemLanguage::Italian},
        {"tr_TR", SystemLanguage::Turkish},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"id_ID", SystemLanguage::Indonesian},
        {"ja_JP", SystemLanguage::Japanese},
        {"KO-kr", SystemLanguage::Korean},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional},
        {"zh-MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // the script says more than the region
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"pl_PL", SystemLanguage::Unknown},
        {"xx", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::SystemLanguageFromLocale(c.Locale), c.Language)
            << c.Locale << " gave " << engine::ToString(engine::SystemLanguageFromLocale(c.Locale));
    }
}

TEST(SystemLanguage, TheCommandLineTakesNamesOrLocaleTags) {
    // Unknown is an accepted answer and nullopt a refusal: "pl" passes as a locale tag and gives
    // Unknown, while "Klingon" is neither a name nor a tag. Empty text is refused here, although
    // as a locale it means English.
    const struct {
        const char* Text;
        std::optional<SystemLanguage> Language;
    } cases[] = {
        {"ChineseTraditional", SystemLanguage::ChineseTraditional},
        {"english", SystemLanguage::English},
        {"Unknown", SystemLanguage::Unknown},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"pt_BR", SystemLanguage::Portuguese},
        {"pl", SystemLanguage::Unknown},
        {"Klingon", std::nullopt},
        {"", std::nullopt},
        {"12", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::ParseSystemLanguage(c.Text), c.Language) << c.Text;
    }
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied before the variable changes, since setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) _old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was absent is unset again, not left empty.
    ~ScopedEnv() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }

private:
    // Held as a pointer, so the name must outlive the object; the tests pass literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Device, TheSystemLanguageComesFromTheDesktopLocaleUnlessOverridden) {
    ScopedEnv language("LANGUAGE", nullptr);
    const struct {
        const char* Lang;
        SystemLanguage Language;
    } cases[] = {{"uk_UA.UTF-8", SystemLanguage::Ukrainian},
                 {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                 {"C", SystemLanguage::English}};
    for (const auto& c : cases) {
        // Destroyed at the end of each pass, so LANG has its former value back before the next
        // case sets it.
        ScopedEnv lang("LANG", c.Lang);
        EXPECT_EQ(Device::DetectSystemLanguage(), c.Language) << c.Lang;
    }
    ScopedEnv lang("LANG", "ja_JP.UTF-8");
    Device device;
    device.SetSystemLanguage(SystemLanguage::German);
    EXPECT_EQ(device.GetSystemLanguage(), SystemLanguage::German);
    // Clearing the override makes the device answer from LANG again, which is ja_JP at this point.
    device.SetSystemLanguage(std::nullopt);
    EXPECT_EQ(device.GetSystemLanguage(), SystemLanguage::Japanese);
}

TEST(Device, OverridesReplaceWhatTheDesktopReports) {
    Device device;
    device.SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(device.GetInternetReachability(), NetworkReachability::NotReachable);
    device.SetInternetReachability(NetworkReachability::ReachableViaCarrier);
    EXPECT_EQ(device.GetInternetReachability(), NetworkReachability::ReachableViaCarrier);
    device.SetInternetReachability(std::nullopt);
    // The real state depends on the machine, so the expected value is detected too, not fixed.
    EXPECT_EQ(device.GetInternetReachability(), Device::DetectReachability());

    EXPECT_EQ(device.GetPlatform(), RuntimePlatform::Other);
    device.SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(device.GetPlatform(), RuntimePlatform::Android);
    EXPECT_EQ(Device::ParsePlatform("iOS"), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Device::ParsePlatform("ANDROID"), RuntimePlatform::Android);
    EXPECT_EQ(Device::ParsePlatform("desktop"), RuntimePlatform::Other);
    // An unrecognised name gives nullopt and not Other, which is a valid answer of its own for
    // "desktop".
    EXPECT_EQ(Device::ParsePlatform("windows phone"), std::nullopt);

    EXPECT_EQ(Device::AppVersion(), GP_VERSION);
    EXPECT_FALSE(Device::AppVersion().empty());

    // SetCurrent returns the device it replaces. That one must be put back before the local device
    // goes out of scope, or the current pointer would dangle. The check in between is an EXPECT,
    // so a mismatch does not skip the restoring call.
    Device* const before = Device::SetCurrent(&device);
    EXPECT_EQ(&Device::Current(), &device);
    Device::SetCurrent(before);
}

TEST(Device, TheDataFolderFollowsTheDesktopConventions) {
    // An unset, empty or relative first path falls back to .local/share under the home folder.
    // Both paths are arguments, so the test need not touch the environment.
    const struct {
        const char* Xdg;
        const char* Home;
        const char* Folder;
    } cases[] = {
        {"/data", "/home/p", "/data/ghost-pairs"},
        {nullptr, "/home/p", "/home/p/.local/share/ghost-pairs"},
        {"", "/home/p", "/home/p/.local/share/ghost-pairs"},
        {"relative/dir", "/home/p", "/home/p/.local/share/ghost-pairs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Device::DefaultDataFolder(c.Xdg, c.Home, "ghost-pairs"), c.Folder);
    }
    // The folder is named after whichever app asks.
    EXPECT_EQ(Device::DefaultDataFolder("/data", "/home/p", "other-game"), "/data/other-game");
}

TEST(Device, TheDataFolderIsCreatedWhenFirstAskedFor) {
    TempFolder folder;
    Device device;
    device.SetDataFolder(folder / "a" / "ghost-pairs");
    // Looks at the parent, to show that setting the path creates no level of it.
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    EXPECT_EQ(device.DataFolder(), folder / "a" / "ghost-pairs");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a" / "ghost-pairs"));

    // A folder that cannot be made (its parent is a file) is reported once.
    TempFolder::WriteFile(folder / "file", "x");
    device.SetDataFolder(folder / "file" / "ghost-pairs");
    LogCapture log;
    device.DataFolder();
    device.DataFolder();
    ASSERT_EQ(log.Lines().size(), 1u) << log.All();
    EXPECT_TRUE(log.Contains((folder / "file" / "ghost-pairs").string()));
}

TEST(Device, RecordedUrlsAreKeptWholeAndOnlyUrlsAreAccepted) {
    Device device(UrlOpening::Record);
    const std::string tricky = "mailto:help@example.com?subject=Ghost Pairs; $(rm -rf ~) 'x'";
    EXPECT_TRUE(device.OpenURL("https://example.com/app?id=1&x=2"));
    EXPECT_TRUE(device.OpenURL(tricky));
    // Starts after the accepted addresses, so the seven lines expected below match the seven
    // refusals.
    LogCapture log;
    // An address needs a scheme that starts with a letter. ":x" has an empty scheme, "1a:b" one
    // that starts with a digit, and the options, the path and the bare host name have none.
    for (const char* refused : {"", "-h", "--help", "/etc/passwd", "example.com", ":x", "1a:b"}) {
        EXPECT_FALSE(device.OpenURL(refused)) << refused;
    }
    EXPECT_EQ(log.Lines().size(), 7u) << log.All();
    EXPECT_EQ(device.OpenedUrls(),
              (std::vector<std::string>{"https://example.com/app?id=1&x=2", tricky}));
}

// Reads what a writer puts into a FIFO; the poll limit only guards against a hung run.
std::string ReadFifo(const std::filesystem::path& fifo) {
    // Without O_NONBLOCK this open would wait for a writer with no limit; with it the waiting
    // moves to poll, which gives up after 20 seconds without an event.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string bytes;
    bool writerSeen = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            writerSeen = true;
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 && writerSeen) {
            // A read of 0 bytes means that no writer has the FIFO open, which is also true before
            // the opener has started, so it counts as the end only once data has arrived.
            break;
        }
    }
    ::close(fd);
    return bytes;
}

TEST(Device, TheOpenerGetsTheUrlAsOneArgument) {
    TempFolder folder;
    const auto fifo = folder / "argv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto opener = folder / "opener";
    // printf repeats its format for each argument, so the script writes the argument count and
    // then every argument, each followed by a bar. A URL split at its space would give a count
    // above 1.
    TempFolder::WriteFile(opener,
                          "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + fifo.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    Device device;
    device.SetOpener(opener.string());
    const std::string url = "https://example.com/a b;echo pwned'\"";
    // The script blocks on opening the FIFO until ReadFifo opens the other end, so OpenURL has to
    // return without waiting for the opener to finish.
    ASSERT_TRUE(device.OpenURL(url));
    EXPECT_EQ(ReadFifo(fifo), "1|" + url + "|");
    EXPECT_TRUE(device.OpenedUrls().empty());

    LogCapture log;
    device.SetOpener((folder / "no-such-opener").string());
    EXPECT_FALSE(device.OpenURL("https://example.com"));
    ASSERT_EQ(log.Lines().size(), 1u) << log.All();
    EXPECT_TRUE(log.Contains("no-such-opener")) << log.All();
}

}  // namespace

// In a browser a store app's address opens as the store's web page; everything else as it is.
TEST(Device, AStoreAppsAddressOpensAsTheStoresWebPageInABrowser) {
    // A market details address keeps its id in the web form, and itms-apps only changes its scheme
    // to https. A market search is not a details address and stays as it is, as do web and mail
    // addresses, including the doubled equals sign.
    const std::pair<const char*, const char*> cases[] = {
        {"market://details?id=com.ghostpairs.game",
         "https://play.google.com/store/apps/details?id=com.ghostpairs.game"},
        {"itms-apps://apps.apple.com/app/id6738412907", "https://apps.apple.com/app/id6738412907"},
        {"https://play.google.com/store/apps/dev?id==Studio",
         "https://play.google.com/store/apps/dev?id==Studio"},
        {"mailto:support@ghostpairs.example?subject=Hi",
         "mailto:support@ghostpairs.example?subject=Hi"},
        {"market://search?q=pairs", "market://search?q=pairs"},
    };
    for (const auto& [url, page] : cases)
        EXPECT_EQ(engine::browser::WebAddressOf(url), page) << url;
}
