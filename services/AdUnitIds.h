#pragma once
// The three ad units the game requests ads for, read from the "AdsConfig" asset. They are handed
// to the ads SDK unchanged.

#include <string>
#include <string_view>

namespace UITemplate {

struct AdUnitIds {
    std::string Interstitial;
    std::string Banner;
    std::string NonSkippable;

    static constexpr const char* RESOURCE = "AdsConfig";

    // The demo units, used for whatever the asset does not provide.
    static AdUnitIds Builtin();
    // The units in `text` (the asset's JSON); a member that is missing or not a non-empty
    // string keeps its built-in unit, and one log line names `origin` and what was wrong.
    static AdUnitIds Parse(std::string_view text, std::string_view origin);
    // The units in the "AdsConfig" asset, or the built-in ones when it is missing.
    static AdUnitIds Load();

    bool operator==(const AdUnitIds&) const = default;
};

}  // namespace UITemplate
