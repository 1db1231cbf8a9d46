#pragma once
// Picks the canvas's scale factor from the screen size, so content authored for a reference
// resolution fits any window. The factor is the canvas transform's local scale; it is applied
// when the scaler is enabled and again in each layout phase.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        // Blend between fitting the width (0) and the height (1), in log2 space.
        MatchWidthOrHeight,
        // The whole reference area stays visible: the smaller ratio wins.
        Expand,
        // The reference area covers the screen: the larger ratio wins.
        Shrink,
    };

    ScaleMode GetScaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode m) { Set(_scaleMode, m); }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { Set(_referenceResolution, r); }
    ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { Set(_matchMode, m); }
    // 0 matches the width, 1 the height; clamped to [0, 1].
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { Set(_match, Clamp01(m)); }
    // The factor used with ConstantPixelSize.
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float s) { Set(_constantScale, s > 0 ? s : 1.0f); }

    // The factor for a screen of this size in pixels.
    float ScaleFactorFor(Vector2 screen) const;
    // Applies the factor for the current screen to the canvas on this object.
    void Apply();

    // Scales the canvas at once, so the builder of a scene already sees its final size.
    void OnEnable() override { Apply(); }

private:
    template <typename T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();

    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0;
    float _constantScale = 1;
};

}  // namespace engine
