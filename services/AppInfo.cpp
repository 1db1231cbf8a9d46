/*
 * Fills a record of identifiers from JSON and builds store and social addresses out of it on
 * demand. Load passes the asset's text to Parse, which overwrites the defaults member by member
 * and gathers the rejected keys for a single warning. The link methods keep nothing: each call
 * joins the current fields, so a changed field shows in the next link.
 */
#include "services/AppInfo.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace UITemplate {
namespace {

// `pattern` with its one "{0}" replaced by `value`.
std::string Format(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    const size_t at = text.find("{0}");
    // Three is the length of "{0}". A pattern without it comes back unchanged, and the value goes
    // in without any escaping.
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string Web(std::string_view host, std::string_view pathPattern, std::string_view value) {
    return "https://" + std::string(host) + Format(pathPattern, value);
}

}  // namespace

AppInfo AppInfo::Parse(std::string_view text, std::string_view origin) {
    AppInfo info;
    std::string error;
    const std::optional<engine::json::Value> root = engine::json::Parse(text, &error);
    // Valid JSON whose root is an array, for example, ends here too. The bracketed reason appears
    // only if the parser supplied one.
    if (!root || !root->is_object()) {
        engine::Log::Warning("App information in ", origin, " is not a JSON object",
                             error.empty() ? "" : " (", error, error.empty() ? "" : ")",
                             "; using the defaults");
        return info;
    }
    std::string rejected;
    // Pairs each JSON key with the field it fills. A field that is not listed here keeps its
    // default whatever the asset says.
    const std::pair<const char*, std::string*> members[] = {
        {"AppName", &info.AppName},
        {"BundleId", &info.BundleId},
        {"PlayStorePublisherName", &info.PlayStorePublisherName},
        {"AppStoreId", &info.AppStoreId},
        {"AppStoreHomepage", &info.AppStoreHomepage},
        {"SupportEmail", &info.SupportEmail},
        {"PrivacyPolicy", &info.PrivacyPolicy},
        {"FacebookId", &info.FacebookId},
        {"TwitterName", &info.TwitterName},
        {"PlayStoreHost", &info.PlayStoreHost},
        {"AppStoreHost", &info.AppStoreHost},
        {"FacebookHost", &info.FacebookHost},
        {"TwitterHost", &info.TwitterHost},
    };
    for (const auto& [key, out] : members) {
        // Reads straight into the field, so keeping the default relies on ReadString leaving its
        // target alone when it returns false.
        if (!engine::json::ReadString(*root, key, *out)) {
            rejected += rejected.empty() ? key : std::string(", ") + key;
        }
    }
    if (!rejected.empty()) {
        engine::Log::Warning("App information in ", origin, ": missing or not text: ", rejected,
                             "; using the defaults for them");
    }
    return info;
}

AppInfo AppInfo::Load() {
    engine::Resources& resources = engine::Resources::Current();
    // A missing asset is reported by the loader.
    const auto text = resources.LoadText(RESOURCE);
    if (!text) return AppInfo{};
    const std::string origin =
        (resources.AssetsFolder() / (std::string(RESOURCE) + ".json")).string();
    return Parse(*text, origin);
}

std::string AppInfo::PlayStoreLink() const { return Format("market://details?id={0}", BundleId); }

std::string AppInfo::PlayStoreShareLink() const {
    return Web(PlayStoreHost, "/store/apps/details?id={0}", BundleId);
}

std::string AppInfo::PlayStoreHomepage() const {
    return Web(PlayStoreHost, "/store/apps/dev?id=={0}", PlayStorePublisherName);
}

// The scheme is not https, so Web cannot build this one.
std::string AppInfo::AppStoreLink() const {
    return "itms-apps://" + AppStoreHost + Format("/app/id{0}", AppStoreId);
}

std::string AppInfo::AppStoreShareLink() const {
    return Web(AppStoreHost, "/app/id{0}", AppStoreId);
}

std::string AppInfo::FacebookLink() const { return Web(FacebookHost, "/{0}", FacebookId); }

std::string AppInfo::TwitterLink() const { return Web(TwitterHost, "/{0}", TwitterName); }

}  // namespace UITemplate
