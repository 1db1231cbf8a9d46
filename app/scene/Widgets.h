#pragma once
// The building blocks every panel is made of: placed rects, localised labels, pictures,
// rounded boxes, buttons, and the panel itself with its animator, header and back button.
// Every word on screen is made by MakeLocalisedLabel.

#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/MultiLanguageText.h"

namespace app {

// The typographic roles of the look.
enum class TextRole { Title, Heading, Body, ButtonCaption, HudNumber, Timer, Small };

enum class ButtonStyle { Primary, Secondary };

// Puts `rt` at `position` from the anchor point `anchor` of its parent, pivot on the anchor.
engine::RectTransform* Place(engine::RectTransform* rt, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size);
engine::RectTransform* PlacedRect(const std::string& name, engine::Transform* parent,
                                  engine::Vector2 anchor, engine::Vector2 position,
                                  engine::Vector2 size);

// A label showing the text of `translateId` in the current language, in the typography its
// role has in that language (the font preset of the role); both follow a language change.
// With an empty id it holds the words a screen writes and only its typography follows.
MultiLanguage::MultiLanguageText* MakeLocalisedLabel(
    const std::string& name, engine::Transform* parent, std::string_view translateId, TextRole role,
    engine::Color colour, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Keeps `rt` as wide as the portrait layout (the full width inside the margins), centred, where
// the screen is wider (landscape); its vertical anchoring stays as it is.
void KeepPortraitWidth(engine::RectTransform* rt);
// Lets `label` shrink, down to the smallest size of the look, when its text does not fit its
// rect at the size of `role`: long words and translations stay whole.
void ShrinkToFit(engine::Text* label, TextRole role);
// A label for numbers the screens write; it holds no words.
engine::Text* MakeNumberLabel(const std::string& name, engine::Transform* parent, TextRole role,
                              engine::Color colour,
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A picture the pointer passes through, tinted by `colour`, keeping its aspect.
engine::Image* MakePicture(const std::string& name, engine::Transform* parent,
                           const std::string& sprite,
                           engine::Color colour = engine::Color::White());
// A rounded box (9-sliced) in `colour`; cornerScale 1 gives the panels' corner radius.
engine::Image* MakeBox(const std::string& name, engine::Transform* parent, engine::Color colour,
                       float cornerScale);
// A disc, for badges and score circles.
engine::Image* MakeDisc(const std::string& name, engine::Transform* parent, engine::Color colour);

// A full-width pill button with a caption.
engine::Button* MakeTextButton(const std::string& name, engine::Transform* parent,
                               std::string_view captionId, ButtonStyle style);
// The dictionary key a round button with this icon goes by ("sprites/icon_pause" -> "Pause"),
// for the page's accessible mirror; empty for an icon without one.
std::string_view IconButtonName(std::string_view icon);
// A round button with an icon; it goes by the name of its icon.
engine::Button* MakeIconButton(const std::string& name, engine::Transform* parent,
                               const std::string& icon, engine::Color face, float size);
// Gives a button the pop-in / pop-out animator.
void AddButtonAnimator(engine::Button* button);

// A panel over the whole area above the banner: a canvas group and the animator controller
// `controller` ("animations/panel" unless the panel has its own). Built inactive.
engine::RectTransform* MakePanel(const std::string& name, engine::Transform* parent,
                                 const std::string& controller = "animations/panel");
// The header row of a panel: its title and, with `back`, a back button that makes the back
// request. Returns the title label.
engine::Text* MakeHeader(engine::RectTransform* panel, std::string_view titleId, bool back);

}  // namespace app
