/*
 * Builds UI objects in layers: a rect, then an image or text on it, then for buttons the click,
 * sound and press-scale components. Sizes, colours and typography come from the theme, with a text
 * role choosing size, weight and font preset together. The buttons reuse the box, disc, picture
 * and label builders, and the panel header reuses the icon button. Animator controllers are the
 * one piece of state kept between calls, in a cache inside its lookup function. Most builders
 * leave position, and often size, for the caller to set afterwards.
 */
#include "app/scene/Widgets.h"

#include <map>
#include <memory>

#include "app/scene/SceneParts.h"
#include "app/theme/GameTheme.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/image/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameServices.h"
#include "localisation/AccessibleName.h"
#include "localisation/FontStylePreset.h"
#include "localisation/MultiLanguageText.h"
#include "localisation/TranslationKeys.h"
#include "screens/PressScale.h"
#include "services/PlaySoundButton.h"
#include "shell/ChangeStateButton.h"

namespace app {
namespace {

using engine::RectTransform;

// Sizes are in canvas units. ShrinkToFit also uses this value as its upper limit, so a role's size
// changes in both places at once.
int SizeOf(TextRole role) {
    switch (role) {
        case TextRole::Title: return theme::TITLE_SIZE;
        case TextRole::Heading: return theme::HEADING_SIZE;
        case TextRole::Body: return theme::BODY_SIZE;
        case TextRole::ButtonCaption: return theme::BUTTON_TEXT_SIZE;
        case TextRole::HudNumber: return theme::HUD_NUMBER_SIZE;
        case TextRole::Timer: return theme::HUD_TIMER_SIZE;
        case TextRole::Small: return theme::SMALL_SIZE;
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets a compiler
    // warn when a new role is not handled above.
    return theme::BODY_SIZE;
}

// The font preset (assets/fonts/) that gives a role its typography in every language.
const char* PresetOf(TextRole role) {
    switch (role) {
        case TextRole::Title: return "Title";
        case TextRole::Heading: return "Heading";
        case TextRole::Body: return "Body";
        case TextRole::ButtonCaption: return "Button";
        case TextRole::HudNumber:
        case TextRole::Timer: return "Number";
        case TextRole::Small: return "Small";
    }
    // The same fallback role as in SizeOf, so size and preset agree for an unexpected value.
    return "Body";
}

// Body and Small are normal weight and the other five roles are bold. A role added later becomes
// bold unless it is named here.
engine::FontStyle StyleOf(TextRole role) {
    return role == TextRole::Body || role == TextRole::Small ? engine::FontStyle::Normal
                                                             : engine::FontStyle::Bold;
}

// The 48 border on each side marks the corners that a sliced image keeps apart from its stretched
// middle. It is set again on every call, which changes nothing, and a sprite that did not load is
// returned as null.
std::shared_ptr<engine::Sprite> RoundedSprite() {
    std::shared_ptr<engine::Sprite> sprite = game_services::LoadSprite("sprites/rounded");
    if (sprite) sprite->SetBorder({48, 48, 48, 48});
    return sprite;
}

// Controllers are read once and shared by every panel or button that runs them.
std::shared_ptr<engine::AnimatorController> Controller(const std::string& asset) {
    // Keyed by the asset name without its extension. The map holds a reference to each controller,
    // so one stays loaded after its last panel or button has gone.
    static std::map<std::string, std::shared_ptr<engine::AnimatorController>> loaded;
    auto it = loaded.find(asset);
    if (it != loaded.end()) return it->second;
    auto path = engine::Resources::Current().ResolvePath(asset, {".json"});
    auto controller = path ? engine::AnimatorController::LoadFromFile(*path) : nullptr;
    // Only a successful load is stored. A missing or unreadable file gives null and is looked for
    // again on the next call.
    if (controller) loaded[asset] = controller;
    return controller;
}

}  // namespace

// With both anchors on one point the rect does not stretch, so the size delta is its actual size.
// The pivot on that same point makes the position an inset from it: anchor {0, 0.5} with position
// {0, 0} sets the rect flush with the parent's left edge, centred vertically.
RectTransform* Place(RectTransform* rt, engine::Vector2 anchor, engine::Vector2 position,
                     engine::Vector2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* PlacedRect(const std::string& name, engine::Transform* parent,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return Place(MakeRect(name, parent), anchor, position, size);
}

void KeepPortraitWidth(RectTransform* rt) {
    // Anchors and offsets are all read before any is written, because offsets are measured from
    // the anchors and the vertical ones must go back unchanged.
    const engine::Vector2 anchorMin = rt->AnchorMin(), anchorMax = rt->AnchorMax();
    const engine::Vector2 offsetMin = rt->OffsetMin(), offsetMax = rt->OffsetMax();
    rt->SetAnchors({0.5f, anchorMin.y}, {0.5f, anchorMax.y});
    // FULL_WIDTH is 1080 - 2 * 48 = 984, so the sides lie 492 to the left and right of the
    // parent's centre line.
    rt->SetOffsetMin({-theme::FULL_WIDTH / 2, offsetMin.y});
    rt->SetOffsetMax({theme::FULL_WIDTH / 2, offsetMax.y});
}

// A Heading label may go from 64 down to 34. For the Small role both ends are 34, so the text
// keeps its size.
void ShrinkToFit(engine::Text* label, TextRole role) {
    label->SetResizeTextForBestFit(true);
    label->SetBestFitRange(theme::SMALL_SIZE, SizeOf(role));
}

engine::Text* MakeNumberLabel(const std::string& name, engine::Transform* parent, TextRole role,
                              engine::Color colour, engine::TextAnchor alignment) {
    engine::Text* text = MakeLabel(name, parent, SizeOf(role), colour, alignment);
    // MakeLabel gives bold text, so the role's own weight has to be set after it; Body and Small
    // turn back to normal here.
    text->SetFontStyle(StyleOf(role));
    text->SetLineSpacing(theme::LINE_SPACING);
    return text;
}

MultiLanguage::MultiLanguageText* MakeLocalisedLabel(const std::string& name,
                                                     engine::Transform* parent,
                                                     std::string_view translateId, TextRole role,
                                                     engine::Color colour,
                                                     engine::TextAnchor alignment) {
    // The theme's size, weight and spacing go in first and the font preset is applied after them,
    // so whatever the preset sets takes precedence. The pointer passes through the label, which
    // lets a caption lie over its button without taking the press.
    auto* text =
        MakeRect(name, parent)->GetGameObject()->AddComponent<MultiLanguage::MultiLanguageText>();
    text->SetFontSize(SizeOf(role));
    text->SetFontStyle(StyleOf(role));
    text->SetLineSpacing(theme::LINE_SPACING);
    text->SetColor(colour);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    text->SetFontStylePreset(MultiLanguage::FontStylePreset::Load(PresetOf(role)));
    text->ApplyFontStylePreset(false);
    text->SetTranslateId(std::string(translateId));
    return text;
}

engine::Image* MakePicture(const std::string& name, engine::Transform* parent,
                           const std::string& sprite, engine::Color colour) {
    auto* image = MakeRect(name, parent)->GetGameObject()->AddComponent<engine::Image>();
    image->SetSprite(game_services::LoadSprite(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    image->SetColor(colour);
    return image;
}

// The corner scale is inverted for the image: 0.8 becomes a multiplier of 1.25. It must not be
// zero. Unlike MakePicture and MakeDisc, this leaves the raycast setting alone, since the box also
// serves as the face of a text button.
engine::Image* MakeBox(const std::string& name, engine::Transform* parent, engine::Color colour,
                       float cornerScale) {
    auto* image = MakeRect(name, parent)->GetGameObject()->AddComponent<engine::Image>();
    image->SetSprite(RoundedSprite());
    image->SetType(engine::Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(1.0f / cornerScale);
    image->SetColor(colour);
    return image;
}

// Ignores the pointer by default, as a badge should; MakeIconButton turns that back on for its
// face.
engine::Image* MakeDisc(const std::string& name, engine::Transform* parent, engine::Color colour) {
    auto* image = MakeRect(name, parent)->GetGameObject()->AddComponent<engine::Image>();
    image->SetSprite(game_services::LoadSprite("sprites/disc"));
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* MakeTextButton(const std::string& name, engine::Transform* parent,
                               std::string_view captionId, ButtonStyle style) {
    const bool primary = style == ButtonStyle::Primary;
    engine::Image* face =
        MakeBox(name, parent, primary ? theme::PrimaryButton() : theme::SecondaryButton(),
                theme::BUTTON_CORNER_SCALE);
    // The cast is unchecked. It holds because MakeRect gives the object a rect transform, and the
    // other casts of this kind here rest on the same rule.
    static_cast<RectTransform*>(face->GetTransform())
        ->SetSizeDelta({theme::FULL_WIDTH, theme::BUTTON_HEIGHT});
    auto* button = face->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    button->GetGameObject()->AddComponent<UITemplate::PlaySoundButton>();
    button->GetGameObject()->AddComponent<UITemplate::PressScale>()->PressedScale =
        theme::BUTTON_PRESSED_SCALE;
    engine::Text* caption =
        MakeLocalisedLabel("Label", face->GetTransform(), captionId, TextRole::ButtonCaption,
                           primary ? engine::Color::White() : theme::TextOnPanel());
    auto* captionRect = static_cast<RectTransform*>(caption->GetTransform());
    // Stretched rather than sized, so the caption follows when a caller resizes the button.
    captionRect->StretchToParent();
    // Clear of the pill's round ends; a caption too long for one line shrinks, on one line.
    captionRect->SetOffsetMin({theme::BUTTON_CAPTION_INSET, 0});
    // The upper offset is negative because it is measured inwards from the right edge. At full
    // width the caption gets 984 - 2 * 36 = 912.
    captionRect->SetOffsetMax({-theme::BUTTON_CAPTION_INSET, 0});
    caption->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    ShrinkToFit(caption, TextRole::ButtonCaption);
    return button;
}

// The match is on the whole sprite path, folder included. The returned view refers to constant
// data and stays valid after the call. A new icon needs a row here, or its button gets no
// accessible name.
std::string_view IconButtonName(std::string_view icon) {
    namespace Keys = MultiLanguage::Keys;
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"sprites/icon_back", Keys::BACK},
        {"sprites/icon_home", Keys::HOME},
        {"sprites/icon_look", Keys::LOOK_AT_THE_BOARD},
        {"sprites/icon_pause", Keys::PAUSE},
        {"sprites/icon_rate", Keys::RATE_US},
        {"sprites/icon_restart", Keys::RESTART},
        {"sprites/icon_settings", Keys::SETTINGS},
        {"sprites/icon_share", Keys::SHARE},
        {"sprites/icon_stats", Keys::STATISTICS},
        {"sprites/icon_store", Keys::MORE_GAMES},
        {"sprites/icon_wheel", Keys::PRIZE_WHEEL},
        {"sprites/icon_play", Keys::RESUME},
    };
    for (const auto& [sprite, key] : names)
        if (sprite == icon) return key;
    return {};
}

engine::Button* MakeIconButton(const std::string& name, engine::Transform* parent,
                               const std::string& icon, engine::Color face, float size) {
    engine::Image* disc = MakeDisc(name, parent, face);
    // MakeDisc made the disc ignore the pointer; as a button's face it has to receive it.
    disc->SetRaycastTarget(true);
    static_cast<RectTransform*>(disc->GetTransform())->SetSizeDelta({size, size});
    auto* button = disc->GetGameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(disc);
    button->GetGameObject()->AddComponent<UITemplate::PlaySoundButton>();
    button->GetGameObject()->AddComponent<UITemplate::PressScale>()->PressedScale =
        theme::BUTTON_PRESSED_SCALE;
    engine::Image* picture = MakePicture("Icon", disc->GetTransform(), icon);
    // The icon takes half the disc's diameter, so a 150 button shows a 75 picture.
    static_cast<RectTransform*>(picture->GetTransform())->SetSizeDelta({size * 0.5f, size * 0.5f});
    if (const std::string_view spoken = IconButtonName(icon); !spoken.empty())
        disc->GetGameObject()->AddComponent<MultiLanguage::AccessibleName>()->TranslateId = spoken;
    return button;
}

// Each button gets an animator of its own, while the controller behind it is shared through the
// cache.
void AddButtonAnimator(engine::Button* button) {
    button->GetGameObject()->AddComponent<engine::Animator>()->SetController(
        Controller("animations/button"));
}

RectTransform* MakePanel(const std::string& name, engine::Transform* parent,
                         const std::string& controller) {
    RectTransform* panel = StretchedRect(name, parent);
    engine::GameObject* go = panel->GetGameObject();
    // Switched off before the components are added, so the animator receives its controller on an
    // object that is already inactive.
    go->SetActive(false);
    go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<engine::Animator>()->SetController(Controller(controller));
    return panel;
}

engine::Text* MakeHeader(RectTransform* panel, std::string_view titleId, bool back) {
    RectTransform* header = MakeRect("Header", panel);
    // Anchored along the panel's top edge with the pivot there too. The header starts 48 down and
    // is 200 - 48 = 152 high, so it ends HEADER_HEIGHT below the top.
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetAnchoredPosition({0, -theme::SAFE_MARGIN});
    header->SetSizeDelta({-2 * theme::SAFE_MARGIN, theme::HEADER_HEIGHT - theme::SAFE_MARGIN});
    // Has to follow the placement above, whose vertical offsets it keeps. On a 1080 wide panel the
    // width is already 1080 - 96 = 984 and stays so; a wider panel is cut to that.
    KeepPortraitWidth(header);
    engine::Text* title =
        MakeLocalisedLabel("Title", header, titleId, TextRole::Heading, theme::TextOnBackground());
    auto* titleRect = static_cast<RectTransform*>(title->GetTransform());
    titleRect->StretchToParent();
    // Clear of the back button on both sides, so the title stays centred; long titles shrink.
    const float inset = back ? theme::ROUND_BUTTON_SIZE * 0.8f + 16 : 0;
    // With a back button the inset is 150 * 0.8 + 16 = 136, which leaves the title 984 - 272 =
    // 712. Without one it fills the header.
    titleRect->SetOffsetMin({inset, 0});
    titleRect->SetOffsetMax({-inset, 0});
    ShrinkToFit(title, TextRole::Heading);
    if (back) {
        engine::Button* button =
            MakeIconButton("Back", header, "sprites/icon_back", theme::RoundButton(),
                           theme::ROUND_BUTTON_SIZE * 0.8f);
        // Sits at the header's left end, centred vertically. Place always writes a size, so the
        // 120 given to MakeIconButton is repeated.
        Place(static_cast<RectTransform*>(button->GetTransform()), {0, 0.5f}, {0, 0},
              {theme::ROUND_BUTTON_SIZE * 0.8f, theme::ROUND_BUTTON_SIZE * 0.8f});
        // The listener's target is a component on the button's own object, so the two share one
        // lifetime.
        auto* change = button->GetGameObject()->AddComponent<ChangeStateButton>();
        button->AddListener(change, &ChangeStateButton::ChangeStateToLast);
    }
    return title;
}

}  // namespace app
