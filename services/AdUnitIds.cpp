/*
 * Starts from the built-in units and lets the asset's JSON replace them one at a time, so no unit
 * in the result is ever empty. Load fetches the text and hands it to Parse, which logs at most one
 * warning per call.
 */
#include "services/AdUnitIds.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

namespace UITemplate {

AdUnitIds AdUnitIds::Builtin() {
    return {"demo/interstitial", "demo/banner", "demo/rewarded-video"};
}

AdUnitIds AdUnitIds::Parse(std::string_view text, std::string_view origin) {
    AdUnitIds ids = Builtin();
    std::string error;
    const std::optional<engine::json::Value> root = engine::json::Parse(text, &error);
    if (!root || !root->is_object()) {
        engine::Log::Warning("Ad units in ", origin, " are not a JSON object",
                             error.empty() ? "" : " (", error, error.empty() ? "" : ")",
                             "; using the built-in demo units");
        return ids;
    }
    std::string rejected;
    auto read = [&](const char* key, std::string& out) {
        // Reading into a temporary first keeps an empty string from overwriting the built-in unit.
        std::string value;
        if (engine::json::ReadString(*root, key, value) && !value.empty()) {
            out = std::move(value);
        } else {
            // With an empty InterstitialUnitId and no NonSkippableUnitId the list becomes
            // "InterstitialUnitId, NonSkippableUnitId"; only the first key goes in without a
            // comma.
            rejected += rejected.empty() ? key : std::string(", ") + key;
        }
    };
    read("InterstitialUnitId", ids.Interstitial);
    read("BannerUnitId", ids.Banner);
    read("NonSkippableUnitId", ids.NonSkippable);
    if (!rejected.empty()) {
        engine::Log::Warning("Ad units in ", origin, ": missing or empty ", rejected,
                             "; using the built-in demo units for them");
    }
    return ids;
}

AdUnitIds AdUnitIds::Load() {
    engine::Resources& resources = engine::Resources::Current();
    // A missing asset is reported by the loader.
    const auto text = resources.LoadText(RESOURCE);
    if (!text) return Builtin();
    // Serves only to name the asset in Parse's warnings.
    const std::string origin =
        (resources.AssetsFolder() / (std::string(RESOURCE) + ".json")).string();
    return Parse(*text, origin);
}

}  // namespace UITemplate
