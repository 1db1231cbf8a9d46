/*
 * Checks how the fields of the AppInfo asset become addresses, and which of those the device opens
 * or refuses. Tests write an AppInfo.json into a temporary assets folder, call a Utilities
 * function and compare the addresses a recording device kept, along with the lines that were
 * logged. The loaded record, the current Resources and the current Device are shared by the whole
 * process. A test that changes the asset after it was read must therefore drop the loaded record,
 * and one that swaps in its own Resources or Device puts the previous one back. One test launches
 * a real opener process, replaced by a script on PATH, and the last one reads the assets in the
 * source tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/json/Json.h"
#include "engine/platform/PlatformServices.h"
#include "services/Utilities.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::RuntimePlatform;
using UITemplate::Utilities;

namespace {

// A device that records what it is asked to open, and an assets folder whose AppInfo the test
// writes.
class LinksTest : public testing::Test {
protected:
    // The asset is written before anything can read it, and the closing UnloadAppInfo drops a
    // record that an earlier test may have left, so the first use in each test reads this file.
    LinksTest() {
        Write(R"({"AppName": "Ghost Pairs", "BundleId": "x.y", "PlayStorePublisherName": "P",
                  "AppStoreId": "123", "AppStoreHomepage": "https://apps.example/dev/{0}",
                  "SupportEmail": "help+me@pairs.example", "PrivacyPolicy": "https://pairs.example/privacy",
                  "FacebookId": "pairsfb", "TwitterName": "pairstw",
                  "PlayStoreHost": "play.example", "AppStoreHost": "apple.example",
                  "FacebookHost": "fb.example", "TwitterHost": "tw.example"})");
        engine::PlatformSetup setup;
        setup.DataFolder = _data.Path();
        setup.AssetsFolder = _assets.Path();
        setup.Prefs.Mode = engine::FlushMode::Synchronous;
        // Addresses are kept in a list instead of being handed to the desktop, so a test can
        // compare them and no browser starts.
        setup.Urls = engine::UrlOpening::Record;
        _platform = std::make_unique<engine::PlatformServices>(setup);
        Utilities::UnloadAppInfo();
    }
    // Runs before the members are destroyed, so the record goes while the platform still exists
    // and the next test does not inherit it.
    ~LinksTest() override { Utilities::UnloadAppInfo(); }

    // Replaces the file only. A record that is already loaded stays in use until UnloadAppInfo is
    // called.
    void Write(const std::string& json) {
        testing_support::TempFolder::WriteFile(_assets / "AppInfo.json", json);
    }
    engine::Device& Device() { return _platform->GetDevice(); }

    testing_support::LogCapture _log;
    testing_support::TempFolder _assets;
    testing_support::TempFolder _data;
    // Declared last and so destroyed first, while the two folders and the log capture it works
    // with still exist.
    std::unique_ptr<engine::PlatformServices> _platform;
};

TEST_F(LinksTest, EachLinkOpensItsAddressOnEachPlatform) {
    struct Case {
        const char* What;
        std::function<void()> Open;
        RuntimePlatform Platform;
        // Stays empty where nothing should open, as for the store on a platform that has none.
        std::vector<std::string> Opened;
    };
    const Case cases[] = {
        {"store", Utilities::OpenStore, RuntimePlatform::Android, {"market://details?id=x.y"}},
        {"store",
         Utilities::OpenStore,
         RuntimePlatform::IPhonePlayer,
         {"itms-apps://apple.example/app/id123"}},
        {"store", Utilities::OpenStore, RuntimePlatform::Other, {}},
        {"more games",
         Utilities::ShowMoreGames,
         RuntimePlatform::Android,
         {"https://play.example/store/apps/dev?id==P"}},
        // The App Store homepage is opened as written, with nothing substituted.
        {"more games",
         Utilities::ShowMoreGames,
         RuntimePlatform::IPhonePlayer,
         {"https://apps.example/dev/{0}"}},
        // Without a store app the publisher's page opens on the web.
        {"more games",
         Utilities::ShowMoreGames,
         RuntimePlatform::Other,
         {"https://play.example/store/apps/dev?id==P"}},
        {"facebook",
         Utilities::OpenFacebookPage,
         RuntimePlatform::Other,
         {"https://fb.example/pairsfb"}},
        {"twitter",
         Utilities::OpenTwitterPage,
         RuntimePlatform::Android,
         {"https://tw.example/pairstw"}},
        {"privacy",
         Utilities::OpenPrivacyPolicy,
         RuntimePlatform::IPhonePlayer,
         {"https://pairs.example/privacy"}},
        // The address is not escaped; an empty subject and body leave nothing after either part.
        {"mail, empty",
         [] { Utilities::ContactUs(); },
         RuntimePlatform::Other,
         {"mailto:help+me@pairs.example?subject=&body="}},
        {"mail",
         [] { Utilities::ContactUs("Ghost Pairs [1.0.0] Support", "a+b & c=d\n\xC3\xA9"); },
         RuntimePlatform::Other,
         {"mailto:help+me@pairs.example?subject=Ghost%20Pairs%20%5B1.0.0%5D%20Support"
          "&body=a%2Bb%20%26%20c%3Dd%0A%C3%A9"}},
    };
    for (const Case& c : cases) {
        // A new device for each case, so its list holds only what this case opened. The platform
        // is set before the call because it decides which address is built.
        engine::Device device(engine::UrlOpening::Record);
        device.SetPlatform(c.Platform);
        engine::Device* previous = engine::Device::SetCurrent(&device);
        c.Open();
        engine::Device::SetCurrent(previous);
        EXPECT_EQ(device.OpenedUrls(), c.Opened)
            << c.What << " on " << engine::ToString(c.Platform);
    }
    // Covers all the cases together, including the store link that opens nothing: that one stays
    // silent, while a refused address logs a line.
    EXPECT_TRUE(_log.Lines().empty()) << _log.All();
}

TEST_F(LinksTest, LinkPropertiesFollowTheirFields) {
    // Built directly rather than loaded, so the fields not set here keep their defaults. That is
    // where the public store hosts and the App Store placeholder in the expected addresses come
    // from.
    UITemplate::AppInfo info;
    info.BundleId = "x.y";
    info.PlayStorePublisherName = "P";
    EXPECT_EQ(info.PlayStoreLink(), "market://details?id=x.y");
    EXPECT_EQ(info.PlayStoreShareLink(), "https://play.google.com/store/apps/details?id=x.y");
    EXPECT_EQ(info.PlayStoreHomepage(), "https://play.google.com/store/apps/dev?id==P");
    // Placeholders left in the record go into the addresses unchanged.
    EXPECT_EQ(info.AppStoreShareLink(), "https://apps.apple.com/app/id[YOUR_APPSTORE_ID]");
}

TEST_F(LinksTest, EscapeUrlWritesSpacesAsPercent20AndKeepsPlusSigns) {
    // A null text gives an empty string. A plus becomes %2B because a bare one in a query can be
    // read back as a space. Escaping goes byte by byte, so the three-byte euro sign gives three
    // escapes, while letters, digits and the marks - _ . ~ stay as they are.
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, ""},
        {"", ""},
        {"a b", "a%20b"},
        {"1+1", "1%2B1"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"50% off?", "50%25%20off%3F"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
    };
    for (const auto& [text, escaped] : cases) {
        // The null case needs its own label, since a null char pointer must not be streamed.
        EXPECT_EQ(Utilities::EscapeURL(text), escaped) << (text ? text : "(null)");
    }
}

TEST_F(LinksTest, AddressesOfOtherSchemesAreRefusedWithOneLine) {
    // Only the https scheme passes here: plain http, a placeholder left in the asset, a text with
    // an option in front of the address and an empty one are all turned down.
    const char* refused[] = {
        "http://pairs.example/privacy", "file:///etc/passwd", "javascript:alert(1)",
        "[YOUR_PRIVACY_POLICY_LINK]",   "-n https://x",       ""};
    for (const char* url : refused) {
        // The address is pasted into the JSON unescaped, which works because none of these texts
        // holds a quote or a backslash. For texts that do, use AppInfoJson below.
        Write(std::string(R"({"PrivacyPolicy": ")") + url + "\"}");
        engine::Resources fresh(_assets.Path());
        engine::Resources* previous = engine::Resources::SetCurrent(&fresh);
        Utilities::UnloadAppInfo();
        // Cleared just before the call, so the count below covers this address alone.
        _log.Clear();
        Utilities::OpenPrivacyPolicy();
        engine::Resources::SetCurrent(previous);
        EXPECT_EQ(_log.Count("Link not opened"), 1) << url << "\n" << _log.All();
    }
    // Checked once after the loop, as the fixture's device collects across all the addresses.
    EXPECT_TRUE(Device().OpenedUrls().empty());
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Utilities::IsOpenableUrl("HTTPS://pairs.example"));
}

// Builds the AppInfo asset from fields, so that hostile values are written as JSON strings.
std::string AppInfoJson(const std::vector<std::pair<std::string, std::string>>& fields) {
    engine::json::Value record = engine::json::Value::object();
    for (const char* key : {"AppName", "BundleId", "PlayStorePublisherName", "AppStoreId",
                            "AppStoreHomepage", "FacebookId", "TwitterName"}) {
        record[key] = "x";
    }
    record["PrivacyPolicy"] = "https://pairs.example/privacy";
    record["SupportEmail"] = "help@pairs.example";
    record["PlayStoreHost"] = "play.example";
    record["AppStoreHost"] = "apple.example";
    record["FacebookHost"] = "fb.example";
    record["TwitterHost"] = "tw.example";
    // Applied last, so a case's own fields replace the plain values above: a FacebookId given by
    // the case takes the place of "x".
    for (const auto& [key, value] : fields) record[key] = value;
    return engine::json::Dump(record);
}

TEST_F(LinksTest, HostileTextsGiveExactAddressesAndLineBreaksOrHugeAddressesAreRefused) {
    struct Case {
        const char* What;
        // Overrides passed to AppInfoJson; an empty list keeps its plain values.
        std::vector<std::pair<std::string, std::string>> Fields;
        std::function<void()> Open;
        std::vector<std::string> Opened;  // empty: refused with one line
    };
    const std::string huge(engine::Device::MAX_URL_BYTES, 'a');
    // The mail of 3000 ampersands is short as typed, but each becomes %26, so 9000 bytes exceed
    // the 8 KB limit: the length is judged after escaping. The address with a NUL is built with an
    // explicit length of 19, 18 bytes of prefix plus the NUL, since a plain literal would end
    // before it.
    const Case cases[] = {
        // Subject and body are escaped: nothing in them reaches the address as itself.
        {"mail with separators",
         {},
         [] { Utilities::ContactUs("a b&c?d#e%f=g", "'\"$(rm -rf ~)`id`"); },
         {"mailto:help@pairs.example?subject=a%20b%26c%3Fd%23e%25f%3Dg"
          "&body=%27%22%24%28rm%20-rf%20~%29%60id%60"}},
        {"mail with a leading dash and non-ASCII",
         {},
         [] { Utilities::ContactUs("-n", "\xC3\xA9\xE4\xB8\xAD"); },
         {"mailto:help@pairs.example?subject=-n&body=%C3%A9%E4%B8%AD"}},
        // A header smuggled into the subject stays inside it.
        {"mail with CR LF",
         {},
         [] { Utilities::ContactUs("hi\r\nBcc: x@evil.example", ""); },
         {"mailto:help@pairs.example?subject=hi%0D%0ABcc%3A%20x%40evil.example&body="}},
        // Identifiers from the asset are used as written; the opener gets them as one argument.
        {"page with separators and quotes",
         {{"FacebookId", "a b?c=d&e#f%g'\"$(x)`y`"}},
         Utilities::OpenFacebookPage,
         {"https://fb.example/a b?c=d&e#f%g'\"$(x)`y`"}},
        {"page with non-ASCII",
         {{"TwitterName", "g\xC3\xBCl"}},
         Utilities::OpenTwitterPage,
         {"https://tw.example/g\xC3\xBCl"}},
        {"page with a line feed", {{"FacebookId", "a\nb"}}, Utilities::OpenFacebookPage, {}},
        {"page with a carriage return", {{"TwitterName", "a\rb"}}, Utilities::OpenTwitterPage, {}},
        {"privacy with a NUL",
         {{"PrivacyPolicy", std::string("https://p.example/\0x", 19)}},
         Utilities::OpenPrivacyPolicy,
         {}},
        {"privacy of exactly 8 KB",
         {{"PrivacyPolicy", "https://p.example/" + huge.substr(18)}},
         Utilities::OpenPrivacyPolicy,
         {"https://p.example/" + huge.substr(18)}},
        {"privacy over 8 KB",
         {{"PrivacyPolicy", "https://p.example/" + huge}},
         Utilities::OpenPrivacyPolicy,
         {}},
        {"mail over 8 KB once escaped",
         {},
         [] { Utilities::ContactUs("", std::string(3000, '&')); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The order matters: the file is written, a new Resources is made current and the old
        // record is dropped, all before Open, which then loads this case's fields.
        Write(AppInfoJson(c.Fields));
        engine::Resources fresh(_assets.Path());
        engine::Resources* previous = engine::Resources::SetCurrent(&fresh);
        Utilities::UnloadAppInfo();
        engine::Device device(engine::UrlOpening::Record);
        engine::Device* previousDevice = engine::Device::SetCurrent(&device);
        _log.Clear();
        c.Open();
        engine::Device::SetCurrent(previousDevice);
        engine::Resources::SetCurrent(previous);
        EXPECT_EQ(device.OpenedUrls(), c.Opened);
        if (c.Opened.empty()) {
            // An assertion that stops the test, because the first line is indexed below.
            ASSERT_EQ(_log.Lines().size(), 1u) << _log.All();
            EXPECT_TRUE(_log.Contains("Link not opened")) << _log.All();
            // The line names the address but never carries the whole of it.
            EXPECT_LT(_log.Lines()[0].Text.size(), 200u) << _log.All();
        } else {
            // An accepted address must leave no trace in the log, however odd its text.
            EXPECT_TRUE(_log.Lines().empty()) << _log.All();
        }
    }
    Utilities::UnloadAppInfo();
}

TEST_F(LinksTest, TheDeviceRefusesLineBreaksNulAndHugeAddressesItselfWithAShortLine) {
    // Calls OpenURL directly, without Utilities in between, so these refusals are the device's own
    // and do not depend on what its callers check.
    engine::Device device(engine::UrlOpening::Record);
    // The length 11 takes in the NUL and the y after it: 8 bytes of scheme, x, NUL, y. The long
    // address has 18 + 9000 bytes, above the limit.
    const std::string refused[] = {"https://x.example/\r\n", "https://x.example/\nrm",
                                   std::string("https://x\0y", 11),
                                   "https://x.example/" + std::string(9000, 'q'), "no scheme"};
    for (const std::string& url : refused) {
        _log.Clear();
        EXPECT_FALSE(device.OpenURL(url));
        ASSERT_EQ(_log.Lines().size(), 1u) << _log.All();
        EXPECT_LT(_log.Lines()[0].Text.size(), 200u) << _log.All();
        // Control bytes are shown escaped, so the line stays one line.
        EXPECT_EQ(_log.Lines()[0].Text.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
    }
    EXPECT_TRUE(device.OpenedUrls().empty());
}

// A stand-in for the desktop's opener, first on PATH: it writes the number of its arguments and
// each argument, NUL-terminated, to a file, and does nothing else.
class RecordingOpener {
public:
    RecordingOpener() {
        _script = _folder / "xdg-open";
        // The script writes to record.tmp and then renames it within the same folder, so a reader
        // that sees the record finds it complete. The count ends with a line feed and each
        // argument with a NUL, which no argument can contain, so line feeds and spaces inside an
        // argument survive.
        testing_support::TempFolder::WriteFile(
            _script, "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s\\000' \"$@\"; } > '" +
                         (_folder / "record.tmp").string() + "' && mv '" +
                         (_folder / "record.tmp").string() + "' '" + Record().string() + "'\n");
        ::chmod(_script.c_str(), 0755);
        // getenv gives null when PATH is unset, and a std::string must not be built from null.
        const char* path = std::getenv("PATH");
        _oldPath = path ? path : "";
        ::setenv("PATH", (_folder.Path().string() + ":" + _oldPath).c_str(), 1);
    }
    // PATH is put back before the members are destroyed, so it no longer names the folder when
    // that goes.
    ~RecordingOpener() { ::setenv("PATH", _oldPath.c_str(), 1); }

    std::filesystem::path Record() const { return _folder / "record"; }
    const testing_support::TempFolder& Folder() const { return _folder; }

    // The arguments of the one run, once it has finished; nullopt when it never ran.
    std::optional<std::vector<std::string>> Arguments() const {
        // The opener is a separate process, so its record is polled for: 500 tries of 10
        // milliseconds, about 5 seconds at most.
        for (int i = 0; i < 500 && !std::filesystem::exists(Record()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!std::filesystem::exists(Record())) return std::nullopt;
        const std::string bytes = testing_support::TempFolder::ReadFile(Record());
        const size_t newline = bytes.find('\n');
        std::vector<std::string> arguments;
        for (size_t at = newline + 1; at < bytes.size();) {
            const size_t end = bytes.find('\0', at);
            arguments.push_back(bytes.substr(at, end - at));
            at = end + 1;
        }
        // The count the script saw must match the arguments split out here, which catches a record
        // that was cut or parsed wrongly.
        EXPECT_EQ(bytes.substr(0, newline), std::to_string(arguments.size()));
        return arguments;
    }

private:
    testing_support::TempFolder _folder;
    std::filesystem::path _script;
    std::string _oldPath;
};

TEST_F(LinksTest, TheOpenerGetsTheAddressAsOneArgumentByteForByteWithNoShell) {
    // Must exist before the link is opened, because its constructor puts the script's folder at
    // the front of PATH.
    RecordingOpener opener;
    const std::string pwned = (opener.Folder() / "pwned").string();
    // Offers a shell three ways to create the pwned file: a substitution with $( ), one with
    // backticks and a command after a semicolon. The quotes, wildcards and backslash would also
    // change if a shell read them.
    const std::string hostile =
        "x y'\"$(touch " + pwned + ")`touch " + pwned + "`;touch " + pwned + "|&<>*?#%=\\ \xC3\xA9";
    Write(AppInfoJson({{"FacebookId", hostile}}));
    engine::Resources fresh(_assets.Path());
    engine::Resources* previous = engine::Resources::SetCurrent(&fresh);
    Utilities::UnloadAppInfo();
    // Launch starts the opener for real, unlike the Record devices of the other tests.
    engine::Device device(engine::UrlOpening::Launch);
    engine::Device* previousDevice = engine::Device::SetCurrent(&device);
    Utilities::OpenFacebookPage();
    engine::Device::SetCurrent(previousDevice);
    engine::Resources::SetCurrent(previous);
    Utilities::UnloadAppInfo();

    const auto arguments = opener.Arguments();
    ASSERT_TRUE(arguments.has_value()) << "the opener never ran\n" << _log.All();
    ASSERT_EQ(arguments->size(), 1u);
    EXPECT_EQ((*arguments)[0], "https://fb.example/" + hostile);
    // The file's absence shows that none of the embedded touch commands ran.
    EXPECT_FALSE(std::filesystem::exists(pwned));
    EXPECT_TRUE(_log.Lines().empty()) << _log.All();
}

TEST_F(LinksTest, TheAssetIsReadOnFirstUseOnly) {
    // This first use loads the record. The rewritten file and the new Resources that follow must
    // then have no effect until UnloadAppInfo.
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    Write(R"({"BundleId": "changed"})");
    engine::Resources other(_assets.Path());
    engine::Resources* previous = engine::Resources::SetCurrent(&other);
    // Compares addresses, not contents: both calls must return a reference to the same object.
    EXPECT_EQ(&Utilities::AppInfo(), &Utilities::AppInfo());
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    Utilities::UnloadAppInfo();
    EXPECT_EQ(Utilities::AppInfo().BundleId, "changed");
    engine::Resources::SetCurrent(previous);
}

TEST_F(LinksTest, ABrokenOrMissingAssetKeepsTheDefaultsAndSaysWhere) {
    // No unload is needed here, as nothing has read the asset since the fixture's constructor
    // dropped the record. The number in AppName has the wrong type, so that field alone keeps its
    // default while BundleId is still taken.
    Write(R"({"AppName": 7, "BundleId": "x.y"})");
    EXPECT_EQ(Utilities::AppInfo().AppName, "[YOUR_APP_NAME]");
    EXPECT_EQ(Utilities::AppInfo().BundleId, "x.y");
    EXPECT_TRUE(_log.Contains("AppName")) << _log.All();
    EXPECT_TRUE(_log.Contains((_assets / "AppInfo.json").string())) << _log.All();

    std::filesystem::remove(_assets / "AppInfo.json");
    engine::Resources empty(_assets.Path());
    engine::Resources* previous = engine::Resources::SetCurrent(&empty);
    // Drops the record loaded above; otherwise the missing file would not be noticed.
    Utilities::UnloadAppInfo();
    EXPECT_EQ(Utilities::AppInfo().SupportEmail, "[YOUR_SUPPORT_EMAIL]");
    EXPECT_TRUE(_log.Contains("Resource missing: AppInfo")) << _log.All();
    engine::Resources::SetCurrent(previous);
}

TEST(AppInfoAsset, TheGameShipsItsOwnValues) {
    engine::Resources resources(std::filesystem::path(GP_SOURCE_DIR) / "assets");
    engine::Resources* previous = engine::Resources::SetCurrent(&resources);
    testing_support::LogCapture log;
    // Loads into a local copy rather than through Utilities::AppInfo, so the shared record is not
    // filled with the game's own values.
    const UITemplate::AppInfo info = UITemplate::AppInfo::Load();
    engine::Resources::SetCurrent(previous);
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(info.AppName, "Ghost Pairs");
    for (const std::string* field : {&info.BundleId, &info.AppStoreId, &info.SupportEmail,
                                     &info.PrivacyPolicy, &info.TwitterName}) {
        // The defaults begin with this text, so finding it means the shipped asset left the field
        // out or never filled it in.
        EXPECT_EQ(field->find("[YOUR_"), std::string::npos) << *field;
    }
    EXPECT_TRUE(Utilities::IsOpenableUrl(info.PrivacyPolicy)) << info.PrivacyPolicy;
}

}  // namespace
