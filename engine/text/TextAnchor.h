#pragma once
// Nine places in a rectangle: where a layout group puts its children, or a label its text.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// Measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float FractionFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine
