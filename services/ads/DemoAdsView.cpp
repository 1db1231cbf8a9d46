/*
 * Builds a banner strip and a full-screen overlay in code and keeps them in step with the demo SDK
 * by polling it. Awake finds the pump on the same object, builds the objects once and refreshes
 * them; LateUpdate repeats the refresh. The SDK is reached through the pump on each use, for
 * drawing as well as for button clicks, so once the pump is detached both parts are hidden and
 * clicks do nothing. The only ad state remembered here is what the banner label last said.
 */
#include "services/ads/DemoAdsView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/DemoAdsPump.h"
#include "services/ads/DemoAdsSdk.h"

namespace ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr Color BANNER_COLOR = Color::FromHex(0xFFFFFF, 0.96f);
constexpr Color BADGE_COLOR = Color::FromHex(0xF59E0B);
constexpr Color DARK_TEXT = Color::FromHex(0x1F2340);
constexpr Color SECONDARY_TEXT = Color::FromHex(0xB9BEE8);
constexpr Color OVERLAY_COLOR = Color::FromHex(0x0B0D24, 0.94f);
constexpr Color TRACK_COLOR = Color::FromHex(0x5A5F86);
constexpr Color FILL_COLOR = Color::FromHex(0x20D98E);
constexpr Color CLOSE_COLOR = Color::FromHex(0xE6E8F5);

// A child rect anchored between two fractions of the parent, moved in by the offsets.
RectTransform* Place(const char* name, engine::Transform* parent, Vector2 anchorMin,
                     Vector2 anchorMax, Vector2 offsetMin = {}, Vector2 offsetMax = {}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    // Anchors are set before the offsets, which are measured from them.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

engine::Image* AddImage(RectTransform* rt, Color color) {
    auto* image = rt->GetGameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* AddText(RectTransform* rt, const std::string& text, int size, Color color,
                      engine::TextAnchor alignment, engine::FontStyle style = {}) {
    auto* label = rt->GetGameObject()->AddComponent<engine::Text>();
    label->SetFontSize(size);
    label->SetFontStyle(style);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // With this off, a tap on the text reaches the banner or button beneath it.
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

}  // namespace

void DemoAdsView::Awake() {
    _pump = GetComponent<DemoAdsPump>();
    // Refresh uses the objects made by Build without checking them, so Build has to come first.
    // Refreshing right away sets the visibility of both parts without waiting for the first
    // LateUpdate.
    Build();
    Refresh();
}

void DemoAdsView::LateUpdate() { Refresh(); }

void DemoAdsView::Build() {
    GameObject* root = GetGameObject();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SortingOrder = SORTING_ORDER;
    // The game's 1080 x 1920 reference, fitted the way the game's canvas is, so that in a wide
    // window the banner stays as tall as the band the game leaves free for it.
    root->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(
        engine::CanvasScaler::ScreenMatchMode::Expand);
    engine::Transform* top = root->GetTransform();
    using engine::TextAnchor;

    // The banner strip along the bottom edge.
    RectTransform* banner = Place(BANNER, top, {0, 0}, {1, 0}, {0, 0}, {0, BANNER_HEIGHT});
    AddImage(banner, BANNER_COLOR);
    auto* click = banner->GetGameObject()->AddComponent<engine::Button>();
    // Like a phone's ad view it sits outside the game's keyboard path: the keys move between
    // the game's own controls, and a screen that is still appearing never hands them to the ad.
    click->SetNavigable(false);
    // The pump and its SDK are looked up at the moment of the click, not captured, because the SDK
    // may have gone since the button was built.
    click->AddListener(this, [this] {
        if (DemoAdsPump* pump = _pump.Get(); pump && pump->Sdk()) pump->Sdk()->ClickBanner();
    });
    // Both anchors sit at the middle of the left edge, so the offsets alone give the size: 48 to
    // 156 across is 108 wide, -36 to 36 is 72 high.
    RectTransform* badge = Place("Badge", banner, {0, 0.5f}, {0, 0.5f}, {48, -36}, {156, 36});
    AddImage(badge, BADGE_COLOR)->SetRaycastTarget(false);
    AddText(Place("Text", badge, {0, 0}, {1, 1}), "AD", 34, Color::White(),
            TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    // The text starts at 188, which leaves 32 units after the badge's right edge at 156.
    _bannerLabel = AddText(Place("Label", banner, {0, 0}, {1, 1}, {188, 0}, {-48, 0}), "", 34,
                           DARK_TEXT, TextAnchor::MiddleLeft);
    _banner = banner->GetGameObject();

    // The full-screen overlay; it takes every tap while it is open.
    RectTransform* overlay = Place(OVERLAY, top, {0, 0}, {1, 1});
    // Unlike the badge and the progress bar, this image stays a raycast target; that is how the
    // overlay catches taps.
    AddImage(overlay, OVERLAY_COLOR);
    // The rows are measured from mid-height so that they do not overlap: the title from 120 to 260
    // above it, the countdown from 40 below to 80 above, the progress track from 96 to 120 below.
    _title = AddText(Place("Title", overlay, {0, 0.5f}, {1, 0.5f}, {48, 120}, {-48, 260}), "", 64,
                     Color::White(), TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    _countdown = AddText(Place("Countdown", overlay, {0, 0.5f}, {1, 0.5f}, {48, -40}, {-48, 80}),
                         "", 44, SECONDARY_TEXT, TextAnchor::MiddleCenter);
    RectTransform* track =
        Place("Progress", overlay, {0, 0.5f}, {1, 0.5f}, {120, -120}, {-120, -96});
    AddImage(track, TRACK_COLOR)->SetRaycastTarget(false);
    // Both anchors start at the left edge with no offsets, so the bar has no width. Refresh moves
    // only the right anchor, which makes its value the filled fraction of the track.
    _progressFill = Place("Fill", track, {0, 0}, {0, 1});
    AddImage(_progressFill, FILL_COLOR)->SetRaycastTarget(false);

    // Anchored to the top right corner, so the offsets are negative: a box 360 wide and 120 high,
    // 48 units in from both edges.
    RectTransform* close =
        Place(CLOSE_BUTTON, overlay, {1, 1}, {1, 1}, {-48 - 360, -48 - 120}, {-48, -48});
    AddImage(close, CLOSE_COLOR);
    auto* closeButton = close->GetGameObject()->AddComponent<engine::Button>();
    // The button works at any moment of a video; CloseFullScreen decides from the elapsed time
    // whether it counts as watched.
    closeButton->AddListener(this, [this] {
        if (DemoAdsPump* pump = _pump.Get(); pump && pump->Sdk()) pump->Sdk()->CloseFullScreen();
    });
    _closeLabel = AddText(Place("Text", close, {0, 0}, {1, 1}), "", 40, DARK_TEXT,
                          TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    _overlay = overlay->GetGameObject();
}

void DemoAdsView::Refresh() {
    DemoAdsPump* pump = _pump.Get();
    // Without an SDK the unit id is empty and the kind is None, which hides both parts below.
    DemoAdsSdk* sdk = pump ? pump->Sdk() : nullptr;
    const std::string bannerUnit = sdk ? sdk->VisibleBannerUnitId() : std::string();
    const FullScreenState showing = sdk ? sdk->Showing() : FullScreenState{};

    _banner->SetActive(!bannerUnit.empty());
    // Only an existing SDK can give a non-empty id, so sdk is not null in this block.
    if (!bannerUnit.empty()) {
        // The label is built only when what it says changes, not every frame.
        const MaxAdContentRating rating = sdk->GetRequestConfiguration().MaxRating;
        const bool nonPersonalized = sdk->VisibleBannerNonPersonalized();
        // The flag forces the first build, when the remembered values might happen to equal the
        // current ones.
        if (!_bannerLabelBuilt || bannerUnit != _labelUnit || rating != _labelRating ||
            nonPersonalized != _labelNonPersonalized) {
            // The bytes C2 B7 are a middle dot in UTF-8. The space after them also ends the hex
            // escape, which would otherwise take in a following hex digit.
            _bannerLabel->SetText("Demo banner \xC2\xB7 rated " + std::string(ToString(rating)) +
                                  " \xC2\xB7 " + bannerUnit +
                                  (nonPersonalized ? " \xC2\xB7 non-personalised" : ""));
            _bannerLabelBuilt = true;
            _labelUnit = bannerUnit;
            _labelRating = rating;
            _labelNonPersonalized = nonPersonalized;
        }
    }

    _overlay->SetActive(showing.Kind != FullScreenKind::None);
    // Texts of a closed overlay may be stale, but they are set again in the same call that shows
    // it next.
    if (showing.Kind == FullScreenKind::None) return;
    const bool video = showing.Kind == FullScreenKind::Rewarded;
    _title->SetText(video ? "Demo video" : "Demo interstitial");
    if (video) {
        // Rounded up, so a running video never shows 0: with 4.2 seconds left it says 5, and with
        // 0.3 left it says 1.
        const int seconds = static_cast<int>(std::ceil(showing.Remaining()));
        _countdown->SetText(showing.Finished() ? "Reward earned"
                                               : "Reward in " + std::to_string(seconds) + " s");
    } else {
        _countdown->SetText(showing.AdUnitId);
    }
    // A duration of 0 gives a full bar and avoids dividing by zero. The last step can overshoot,
    // so the fraction is capped: 2 of 5 seconds gives 0.4, 5.2 of 5 gives 1.
    const float done = showing.Duration <= 0
                           ? 1.0f
                           : static_cast<float>(std::min(1.0, showing.Elapsed / showing.Duration));
    // The anchor is written only when the fraction has changed, so a full bar is not set again on
    // each refresh.
    if (_progressFill->AnchorMax().x != done) _progressFill->SetAnchorMax({done, 1});
    // Finished makes the same comparison as CloseFullScreen, so the label warns of a lost reward
    // just while closing would report the video as unfinished.
    _closeLabel->SetText(!video || showing.Finished() ? "Close" : "Skip, no reward");
}

}  // namespace ads
