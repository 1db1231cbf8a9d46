#pragma once
// What the game asks of the device it runs on: system language, network reachability, platform
// kind, app version, app data folder and opening a URL. Every answer can be overridden (from the
// command line, or by a test that installs its own Device). The screen size is engine::Screen.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

enum class RuntimePlatform { Other, Android, IPhonePlayer };

// Launch: hand URLs to the desktop's opener. Record: only keep them in OpenedUrls() (tests).
enum class UrlOpening { Launch, Record };

// What the desktop did with a share, so the screen can tell the player.
struct ShareResult {
    bool TextOnClipboard = false;
    bool PictureOpened = false;
    // In a browser, how the picture went: its share sheet took it with the text, or it was
    // downloaded (the text then goes to the clipboard).
    enum class Offer { None, ShareSheet, Download };
    Offer BrowserOffer = Offer::None;
};

// One share as a recording device keeps it.
struct SharedItem {
    std::string Text;
    std::filesystem::path File;
};

class Device {
public:
    explicit Device(UrlOpening urlOpening = UrlOpening::Launch);

    // The installed device, else a default one for this desktop.
    static Device& Current();
    // Installs `device` (not owned; nullptr goes back to the default) and returns the previous.
    static Device* SetCurrent(Device* device);

    // From the desktop's preferred locales (first one), unless overridden.
    SystemLanguage GetSystemLanguage();
    void SetSystemLanguage(std::optional<SystemLanguage> language) { _language = language; }

    // Local area when any interface other than loopback is up with an address, unless overridden.
    NetworkReachability GetInternetReachability() const;
    void SetInternetReachability(std::optional<NetworkReachability> reachability) {
        _reachability = reachability;
    }

    RuntimePlatform GetPlatform() const { return _platform; }
    void SetPlatform(RuntimePlatform platform) { _platform = platform; }

    // The project version, e.g. "1.0.0".
    static std::string AppVersion();

    // The app's name as the desktop files it ("my-game"): names the default data folder.
    const std::string& AppName() const { return _appName; }
    void SetAppName(std::string name) { _appName = std::move(name); }

    // The writable per-app folder; created when first asked for (a failure is logged once).
    const std::filesystem::path& DataFolder();
    void SetDataFolder(std::filesystem::path folder);

    // Opens `url` with the desktop's opener (the URL is one argument, no shell involved); in
    // Record mode stores it instead. Only "scheme:..." URLs are accepted; false when refused or
    // the opener could not be started.
    bool OpenURL(std::string_view url);
    void SetUrlOpening(UrlOpening mode) { _urlOpening = mode; }
    // The program that opens URLs in Launch mode, found on PATH unless it contains a '/'.
    void SetOpener(std::string program) { _opener = std::move(program); }
    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

    // The desktop's stand-in for a phone's share sheet: `text` goes on the clipboard and `file`
    // is opened with the system's viewer (the path is one argument, no shell involved). In
    // Record mode the share is only kept in Shares(). Each failure is one log line.
    ShareResult Share(std::string_view text, const std::filesystem::path& file);
    const std::vector<SharedItem>& Shares() const { return _shares; }

    // Pure helpers, exposed for the command line and for tests.
    static SystemLanguage DetectSystemLanguage();
    static NetworkReachability DetectReachability();
    // $XDG_DATA_HOME/APP when that is an absolute path, else $HOME/.local/share/APP.
    static std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home,
                                                   std::string_view appName);
    // "android", "ios" / "iphone", "other" / "desktop" (any case).
    static std::optional<RuntimePlatform> ParsePlatform(std::string_view text);
    static bool HasUrlScheme(std::string_view url);
    // Longer addresses are never handed to the opener.
    static constexpr size_t MAX_URL_BYTES = 8 * 1024;
    // Why `url` must not reach the opener (a CR, LF or NUL in it, or its length past
    // MAX_URL_BYTES), or empty when it may.
    static std::string UrlProblem(std::string_view url);
    // A short printable form of `url` for a log line: its first bytes, the others as \xNN, and
    // its length when it was cut.
    static std::string UrlForLog(std::string_view url);

private:
    UrlOpening _urlOpening;
    std::optional<SystemLanguage> _language;
    std::optional<NetworkReachability> _reachability;
    RuntimePlatform _platform = RuntimePlatform::Other;
    std::string _appName = "app";  // the app gives its own
    std::filesystem::path _dataFolder;
    bool _dataFolderReady = false;
    std::vector<std::string> _openedUrls;
    std::vector<SharedItem> _shares;
    std::string _opener = "xdg-open";
};

const char* ToString(NetworkReachability reachability);
const char* ToString(RuntimePlatform platform);

}  // namespace engine
