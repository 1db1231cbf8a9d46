/*
 * Builds outgoing links from the app record and hands them to the platform. The public link
 * methods pick or assemble an address and pass it to Open, which checks the whole address first
 * and its scheme second before calling the device. They share one lazily loaded record, which
 * stays until UnloadAppInfo drops it. Text placed in a mail link goes through EscapeURL, a second
 * pass over form escaping.
 */
#include "services/Utilities.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace UITemplate {
namespace {

constexpr std::string_view OPENABLE_SCHEMES[] = {"https", "mailto", "market", "itms-apps"};

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// can give for bytes above 0x7F.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

// Form escaping: unreserved characters stay, a space becomes '+', every other byte %XX.
std::string QueryEscape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Three output characters per byte is the worst case, so the string never grows while it is
    // filled.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High four bits first, then the low four: '&' is 0x26 and becomes "%26".
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

engine::RuntimePlatform Platform() { return engine::Device::Current().GetPlatform(); }

}  // namespace

const AppInfo& Utilities::AppInfo() {
    // The reference returned points into this record, so callers must not keep it across
    // UnloadAppInfo.
    if (!_appInfo)
        _appInfo = std::make_shared<const UITemplate::AppInfo>(UITemplate::AppInfo::Load());
    return *_appInfo;
}

void Utilities::OpenStore() {
    switch (Platform()) {
        case engine::RuntimePlatform::Android: Open(AppInfo().PlayStoreLink()); break;
        case engine::RuntimePlatform::IPhonePlayer: Open(AppInfo().AppStoreLink()); break;
        case engine::RuntimePlatform::Other: break;
    }
}

void Utilities::ShowMoreGames() {
    switch (Platform()) {
        case engine::RuntimePlatform::Android: Open(AppInfo().PlayStoreHomepage()); break;
        case engine::RuntimePlatform::IPhonePlayer: Open(AppInfo().AppStoreHomepage); break;
        // No store app here: the publisher's page on the store's web site.
        case engine::RuntimePlatform::Other: Open(AppInfo().PlayStoreHomepage()); break;
    }
}

void Utilities::OpenFacebookPage() { Open(AppInfo().FacebookLink()); }

void Utilities::OpenTwitterPage() { Open(AppInfo().TwitterLink()); }

void Utilities::OpenPrivacyPolicy() { Open(AppInfo().PrivacyPolicy); }

void Utilities::ContactUs(std::string_view mailSubject, std::string_view mailBody) {
    // The address is escaped like the rest (its '@' kept): from the asset as it is, a '?' or
    // '&' in it could add recipients (cc=, bcc=) or other fields to the mail.
    std::string address = EscapeURL(AppInfo().SupportEmail);
    // Only an '@' from the address can match: a literal "%40" in it was escaped to "%2540", which
    // does not contain "%40".
    for (size_t at = address.find("%40"); at != std::string::npos; at = address.find("%40", at)) {
        address.replace(at, 3, "@");
    }
    Open("mailto:" + address + "?subject=" + EscapeURL(mailSubject) +
         "&body=" + EscapeURL(mailBody));
}

std::string Utilities::EscapeURL(std::string_view url) {
    if (url.empty()) return "";
    // A real '+' is already "%2B" after this call, so each '+' left stands for a space: "a+b c"
    // becomes "a%2Bb+c" and then "a%2Bb%20c".
    std::string escaped = QueryEscape(url);
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '+') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

bool Utilities::IsOpenableUrl(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view allowed : OPENABLE_SCHEMES) {
        if (scheme == allowed) return true;
    }
    return false;
}

void Utilities::Open(const std::string& url) {
    if (const std::string problem = engine::Device::UrlProblem(url); !problem.empty()) {
        engine::Log::Warning("Link not opened: ", engine::Device::UrlForLog(url), " ", problem);
        return;
    }
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Link not opened: ", engine::Device::UrlForLog(url),
                             " is not an https, mailto, market or itms-apps address");
        return;
    }
    engine::Device::Current().OpenURL(url);
}

}  // namespace UITemplate
