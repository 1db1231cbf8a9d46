#pragma once
// The values a clip can animate, and the names clip files and SetCurve use for them.

#include <optional>
#include <string_view>

namespace engine {

enum class AnimatedProperty {
    AnchoredPositionX,  // RectTransform
    AnchoredPositionY,
    LocalPositionX,  // Transform
    LocalPositionY,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerZ,
    ColorR,  // Graphic
    ColorG,
    ColorB,
    ColorA,
    GroupAlpha,  // CanvasGroup
    Active,      // GameObject::SetActive(value > 0.5)
};

namespace property {
inline constexpr std::string_view ANCHORED_POSITION_X = "anchoredPosition.x";
inline constexpr std::string_view ANCHORED_POSITION_Y = "anchoredPosition.y";
inline constexpr std::string_view LOCAL_POSITION_X = "localPosition.x";
inline constexpr std::string_view LOCAL_POSITION_Y = "localPosition.y";
inline constexpr std::string_view LOCAL_SCALE_X = "localScale.x";
inline constexpr std::string_view LOCAL_SCALE_Y = "localScale.y";
inline constexpr std::string_view LOCAL_SCALE_Z = "localScale.z";
inline constexpr std::string_view LOCAL_EULER_Z = "localEulerAngles.z";
inline constexpr std::string_view COLOR_R = "color.r";
inline constexpr std::string_view COLOR_G = "color.g";
inline constexpr std::string_view COLOR_B = "color.b";
inline constexpr std::string_view COLOR_A = "color.a";
// The graphic's alpha: another name for color.a.
inline constexpr std::string_view ALPHA = "alpha";
inline constexpr std::string_view GROUP_ALPHA = "canvasGroup.alpha";
inline constexpr std::string_view ACTIVE = "active";
}  // namespace property

std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name);
std::string_view ToString(AnimatedProperty property);

}  // namespace engine
