#pragma once
// The app's store, social and support identifiers, read from the "AppInfo" asset, and the
// addresses built from them. The web hosts of the stores and social sites sit in the asset too.

#include <string>
#include <string_view>

namespace UITemplate {

struct AppInfo {
    std::string AppName = "[YOUR_APP_NAME]";
    std::string BundleId = "[YOUR_BUNDLE_ID]";
    std::string PlayStorePublisherName = "[YOUR_GOOGLEPLAY_PUBLISHER_NAME]";
    std::string AppStoreId = "[YOUR_APPSTORE_ID]";
    std::string AppStoreHomepage = "[YOUR_APPSTORE_PUBLISHER_LINK]";
    std::string SupportEmail = "[YOUR_SUPPORT_EMAIL]";
    std::string PrivacyPolicy = "[YOUR_PRIVACY_POLICY_LINK]";
    std::string FacebookId = "[YOUR_FACEBOOK_PAGE_ID]";
    std::string TwitterName = "[YOUR_TWITTER_PAGE_NAME]";

    // Public web hosts of the Android store, the App Store and the two social sites.
    std::string PlayStoreHost = "play.google.com";
    std::string AppStoreHost = "apps.apple.com";
    std::string FacebookHost = "www.facebook.com";
    std::string TwitterHost = "twitter.com";

    static constexpr const char* RESOURCE = "AppInfo";

    // The record in `text` (the asset's JSON). A member that is missing or not a string keeps
    // its default, and one log line names `origin` and the members it could not use.
    static AppInfo Parse(std::string_view text, std::string_view origin);
    // The "AppInfo" asset, or the defaults (with the loader's log line) when it is missing.
    static AppInfo Load();

    std::string PlayStoreLink() const;       // market://details?id=BundleId
    std::string PlayStoreShareLink() const;  // https://host/store/apps/details?id=BundleId
    std::string PlayStoreHomepage() const;   // https://host/store/apps/dev?id==Publisher
    std::string AppStoreLink() const;        // itms-apps://host/app/idAppStoreId
    std::string AppStoreShareLink() const;   // https://host/app/idAppStoreId
    std::string FacebookLink() const;        // https://host/FacebookId
    std::string TwitterLink() const;         // https://host/TwitterName
};

}  // namespace UITemplate
