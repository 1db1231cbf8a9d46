#pragma once
// Draws the demo SDK's ads over the game on a canvas of its own, above every other one: the
// banner in the bottom 150 units of the screen, and the full-screen overlay of an open ad with
// its countdown, progress bar and close button. Tapping the banner or the close button goes
// back to the SDK.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "services/ads/AdsTypes.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace ads {

class DemoAdsPump;

class DemoAdsView : public engine::Component {
public:
    static constexpr int SORTING_ORDER = 1000;
    static constexpr float BANNER_HEIGHT = 150;

    // Object names, for scripts and tests: "DemoAds/Banner", "DemoAds/Overlay/CloseButton".
    static constexpr const char* BANNER = "Banner";
    static constexpr const char* OVERLAY = "Overlay";
    static constexpr const char* CLOSE_BUTTON = "CloseButton";
    // The consent dialog in the banner's place: "DemoAds/Consent/Yes", "DemoAds/Consent/No".
    static constexpr const char* CONSENT = "Consent";

    // Builds the canvas and widgets on this object (which has a RectTransform).
    void Awake() override;
    // Follows the SDK after its callbacks for the frame have been delivered.
    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    engine::Ref<DemoAdsPump> _pump;
    engine::GameObject* _banner = nullptr;
    engine::Text* _bannerLabel = nullptr;
    engine::GameObject* _overlay = nullptr;
    engine::GameObject* _consent = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _countdown = nullptr;
    engine::RectTransform* _progressFill = nullptr;
    engine::Text* _closeLabel = nullptr;
    // What the banner label was last built from.
    bool _bannerLabelBuilt = false;
    std::string _labelUnit;
    MaxAdContentRating _labelRating = MaxAdContentRating::Unspecified;
    bool _labelNonPersonalized = false;
};

}  // namespace ads
