#pragma once
// The store, social, privacy and support links of the app, built from the "AppInfo" asset and
// opened with the platform's URL opener. Only addresses of the kinds built here are opened
// (https, mailto, market, itms-apps), and none with a CR, LF or NUL in it or longer than 8 KB;
// anything else is refused with one short log line.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "services/AppInfo.h"

namespace UITemplate {

class Utilities : public engine::Component {
public:
    // The app information, read from the assets on first use and kept for the run.
    static const UITemplate::AppInfo& AppInfo();
    // Forgets the kept record, so the next use reads the asset again.
    static void UnloadAppInfo() { _appInfo.reset(); }

    // The app's own store page: Android store on Android, App Store on iOS, nothing elsewhere.
    static void OpenStore();
    // The publisher's store page: Android store on Android, App Store on iOS, elsewhere the
    // Android store's web page of the publisher (https).
    static void ShowMoreGames();
    static void OpenFacebookPage();
    static void OpenTwitterPage();
    static void OpenPrivacyPolicy();
    // A mail to the support address with the subject and body filled in.
    static void ContactUs(std::string_view mailSubject = "", std::string_view mailBody = "");

    // Query escaping with spaces written as "%20" (never "+"); empty for a null or empty text.
    static std::string EscapeURL(std::string_view url);
    static std::string EscapeURL(const char* url) {
        return url ? EscapeURL(std::string_view(url)) : "";
    }

    // True for the schemes the links above produce.
    static bool IsOpenableUrl(std::string_view url);

private:
    static void Open(const std::string& url);

    static inline std::shared_ptr<const UITemplate::AppInfo> _appInfo;
};

}  // namespace UITemplate
