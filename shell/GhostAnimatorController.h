#pragma once
// The home screen's ghost: measures the canvas and builds, at run time, the "scaledGhost" clip
// of its flight from the centre of the screen to its place, whose keys depend on the screen's
// shape.

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

class GhostAnimatorController : public engine::Component {
public:
    GhostAnimatorController();

    // Canvas scale under the shrink match mode divided by the scale under the canvas's own mode.
    static inline float CanvasScale = 1;

    float _delta = 0.66f;  // seconds taken off every key time

    // Takes the animation component and the rect of its own object.
    void Awake() override;

    void SetupGhost();
    void Play();
    engine::Routine GhostShow();
    engine::Routine WaitForAnim();

    // 2 × min(a ÷ r, r ÷ a) × CanvasScale, with a the screen's and r the reference's height ÷
    // width.
    static float StartScale(engine::Vector2 screen, engine::Vector2 reference, float canvasScale);

    const std::vector<engine::Keyframe>& PositionKeysX() const { return _animationPosKeysX; }
    const std::vector<engine::Keyframe>& PositionKeysY() const { return _animationPosKeysY; }
    const std::vector<engine::Keyframe>& ScaleKeys() const { return _animationScaleKeysX; }

private:
    engine::Ref<engine::Animation> _animator;
    engine::Ref<engine::Transform> _realParent;
    engine::Ref<engine::RectTransform> _rect;
    std::vector<engine::Keyframe> _animationPosKeysX;
    std::vector<engine::Keyframe> _animationPosKeysY;
    std::vector<engine::Keyframe> _animationScaleKeysX;
};
