/*
 * Answers questions about the host machine from overrides where they are set, otherwise from SDL,
 * the network interfaces, the environment or the browser page, and hands addresses and pictures to
 * another program. Callers reach a device through Current(), which gives the one installed with
 * SetCurrent() or a fallback. OpenURL() runs UrlProblem(), then HasUrlScheme(), and only then
 * records the address or calls Launch(). Share() follows the same record-or-launch split, but with
 * a file path and the clipboard.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/web/BrowserPage.h"

#ifndef GP_VERSION
// Stands in only when the build does not define the version itself.
#define GP_VERSION "0.0.0"
#endif

extern char** environ;

namespace engine {
namespace {

// Not owned: whoever installs a device must put the previous one back before destroying it, or
// Current() would return a dangling reference.
Device* g_current = nullptr;

std::string Lower(std::string_view text) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold for bytes above 0x7F.
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Starts the opener without a shell; a detached thread reaps it so that no zombie stays behind.
// In the browser there is no opener and no thread: the address opens in a new tab.
bool Launch(std::string opener, std::string url) {
    if constexpr (browser::IN_BROWSER) return browser::OpenInNewTab(url);
    // Both strings are taken by value, so data() gives the writable, NUL-terminated buffers argv
    // needs, and they outlive the spawn call.
    char* argv[] = {opener.data(), url.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number rather than setting errno, so the return value is what
    // goes to strerror.
    const int error = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Error("Cannot open ", url, ": starting ", opener, " failed: ", std::strerror(error));
        return false;
    }
    // The pid is captured by copy because the thread outlives this call.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means only that the opener was started; its exit status is collected by the thread but
    // not looked at.
    return true;
}

}  // namespace

Device::Device(UrlOpening urlOpening) : _urlOpening(urlOpening) {
    // A browser has no store of its own: its phone's store opens as a web page in a tab.
    if constexpr (browser::IN_BROWSER) {
        _platform =
            browser::OnAppleDevice() ? RuntimePlatform::IPhonePlayer : RuntimePlatform::Android;
    }
}

Device& Device::Current() {
    if (g_current != nullptr) return *g_current;
    // Built on the first call that finds nothing installed, then kept until the program ends,
    // along with any overrides set on it.
    static Device fallback;
    return fallback;
}

Device* Device::SetCurrent(Device* device) {
    Device* previous = g_current;
    g_current = device;
    return previous;
}

SystemLanguage Device::GetSystemLanguage() {
    // Detection runs once and its answer goes into the same optional that the override uses. A
    // locale change during the run is therefore not noticed until SetSystemLanguage(nullopt)
    // empties it.
    if (!_language) _language = DetectSystemLanguage();
    return *_language;
}

SystemLanguage Device::DetectSystemLanguage() {
    // Works before SDL_Init; with the "C" locale SDL reports no locale at all.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return SystemLanguage::English;
    std::string tag;
    // SDL ends the list with an entry whose language is null, so an empty list leaves the tag
    // empty.
    if (locales[0].language != nullptr) {
        tag = locales[0].language;
        // Language "pt" with country "BR" becomes "pt-BR"; without a country it stays "pt".
        if (locales[0].country != nullptr) tag += std::string("-") + locales[0].country;
    }
    // The strings belong to SDL's allocation, so the tag has to be copied out before this.
    SDL_free(locales);
    return SystemLanguageFromLocale(tag);
}

NetworkReachability Device::GetInternetReachability() const {
    // Unlike the language, a detected answer is not stored, so each call sees the current state of
    // the network.
    return _reachability ? *_reachability : DetectReachability();
}

NetworkReachability Device::DetectReachability() {
    if constexpr (browser::IN_BROWSER) {
        return browser::Online() ? NetworkReachability::ReachableViaLocalArea
                                 : NetworkReachability::NotReachable;
    }
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (const ifaddrs* it = interfaces; it != nullptr && !reachable; it = it->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would
        // dereference null.
        if (it->ifa_addr == nullptr) continue;
        const int family = it->ifa_addr->sa_family;
        const bool up = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING);
        // An interface appears once per address, so its link-layer entry fails the family test
        // while its IPv4 entry can still pass. The loop stops at the first entry that passes.
        reachable =
            up && !(it->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(interfaces);
    return reachable ? NetworkReachability::ReachableViaLocalArea
                     : NetworkReachability::NotReachable;
}

std::string Device::AppVersion() { return GP_VERSION; }

std::filesystem::path Device::DefaultDataFolder(const char* xdgDataHome, const char* home,
                                                std::string_view appName) {
    // A relative value is ignored, as if the variable were unset.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / appName;
    }
    // With home "/home/u" and the name "app" the result is "/home/u/.local/share/app". An unset or
    // relative home falls back to the password database, and then to the working directory.
    std::filesystem::path base = home != nullptr && home[0] == '/' ? home : "";
    if (base.empty()) {
        const passwd* user = ::getpwuid(::getuid());
        base = user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
    }
    return base / ".local" / "share" / appName;
}

const std::filesystem::path& Device::DataFolder() {
    // The path is worked out once, so SetAppName() has to come before the first call to influence
    // it.
    if (_dataFolder.empty()) {
        _dataFolder =
            DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), _appName);
    }
    if (!_dataFolderReady) {
        // Set before the attempt, so a failure is logged once and not retried on later calls.
        _dataFolderReady = true;
        std::error_code error;
        std::filesystem::create_directories(_dataFolder, error);
        if (error)
            Log::Error("Cannot create the data folder ", _dataFolder.string(), ": ",
                       error.message());
    }
    return _dataFolder;
}

void Device::SetDataFolder(std::filesystem::path folder) {
    _dataFolder = std::move(folder);
    // The next DataFolder() call creates the new folder; an empty path makes it work out the
    // default again.
    _dataFolderReady = false;
}

// Checks the scheme's syntax alone: a letter, then letters, digits, '+', '-' or '.', up to the
// first colon. "mailto:x" passes, while "1a:x", ":x" and "page.html" do not. An accepted address
// starts with a letter, so the opener cannot read it as an option.
bool Device::HasUrlScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

std::string Device::UrlProblem(std::string_view url) {
    // Exactly 8192 bytes still pass; 8193 are refused.
    if (url.size() > MAX_URL_BYTES) {
        return "longer than " + std::to_string(MAX_URL_BYTES) + " bytes";
    }
    if (url.find('\r') != std::string_view::npos) return "contains a carriage return";
    if (url.find('\n') != std::string_view::npos) return "contains a line feed";
    // A string_view can carry a NUL in its middle, but an argv entry ends at the first one, so the
    // opener would get a shortened address.
    if (url.find('\0') != std::string_view::npos) return "contains a NUL byte";
    return {};
}

std::string Device::UrlForLog(std::string_view url) {
    static constexpr size_t SHOWN = 60;
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : url.substr(0, SHOWN)) {
        const auto c = static_cast<unsigned char>(ch);
        // Backslash and quote are escaped too, so that an escape written here cannot be confused
        // with the same characters in the address.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += ch;
        } else {
            out += "\\x";
            // High half first: a line feed (0x0A) comes out as \x0A.
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    out += '"';
    // The limit counts input bytes, not escaped output: 60 bytes are shown whole, and 61 end in
    // "... (61 bytes)".
    if (url.size() > SHOWN) out += "... (" + std::to_string(url.size()) + " bytes)";
    return out;
}

bool Device::OpenURL(std::string_view url) {
    if (const std::string problem = UrlProblem(url); !problem.empty()) {
        // The address goes through UrlForLog() because one refused for a line break would
        // otherwise split the log line.
        Log::Error("Not opening ", UrlForLog(url), ": the address ", problem);
        return false;
    }
    if (!HasUrlScheme(url)) {
        Log::Error("Not opening ", UrlForLog(url), ": not a URL with a scheme");
        return false;
    }
    if (_urlOpening == UrlOpening::Record) {
        _openedUrls.emplace_back(url);
        return true;
    }
    return Launch(_opener, std::string(url));
}

ShareResult Device::Share(std::string_view text, const std::filesystem::path& file) {
    std::error_code error;
    // Absolute, so that the viewer never reads a relative name as one of its options.
    const std::filesystem::path picture = std::filesystem::absolute(file, error);
    if (_urlOpening == UrlOpening::Record) {
        _shares.push_back({std::string(text), error ? file : picture});
        // Recording reports full success without touching the clipboard or checking that the file
        // exists.
        return {true, true};
    }
    ShareResult result;
    if constexpr (browser::IN_BROWSER) {
        // The browser's share sheet takes text and picture together; without one the picture
        // is downloaded and the text put on the clipboard.
        if (error || !std::filesystem::is_regular_file(picture, error)) {
            // Here a missing picture ends the whole share, text included; on the desktop the text
            // is copied before the picture is checked.
            Log::Warning("Share: the picture ", file.string(), " is missing; not offered");
            return result;
        }
        switch (browser::OfferPicture(std::string(text), picture)) {
            case browser::PictureOffer::ShareSheet:
                return {true, true, ShareResult::Offer::ShareSheet};
            case browser::PictureOffer::Download: return {true, true, ShareResult::Offer::Download};
            case browser::PictureOffer::None: break;
        }
        return result;
    }
    // SDL's clipboard belongs to its video subsystem. The text and the picture are handled
    // independently from here on, so either can succeed when the other fails.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("Share: no clipboard without a window; the text was not copied");
    } else if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        Log::Warning("Share: cannot put the text on the clipboard: ", SDL_GetError());
    } else {
        result.TextOnClipboard = true;
    }
    if (error || !std::filesystem::is_regular_file(picture, error)) {
        Log::Warning("Share: the picture ", file.string(), " is missing; not opened");
    } else {
        result.PictureOpened = Launch(_opener, picture.string());
    }
    return result;
}

std::optional<RuntimePlatform> Device::ParsePlatform(std::string_view text) {
    const std::string lower = Lower(text);
    if (lower == "android") return RuntimePlatform::Android;
    if (lower == "ios" || lower == "iphone" || lower == "iphoneplayer") {
        return RuntimePlatform::IPhonePlayer;
    }
    if (lower == "other" || lower == "desktop") return RuntimePlatform::Other;
    return std::nullopt;
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrier: return "ReachableViaCarrier";
        case NetworkReachability::ReachableViaLocalArea: return "ReachableViaLocalArea";
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets the
    // compiler warn when a new enumerator is not handled.
    return "?";
}

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Other: return "Other";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "?";
}

}  // namespace engine
