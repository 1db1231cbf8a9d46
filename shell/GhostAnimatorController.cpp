/*
 * Builds the ghost's flight clip at run time and plays it. SetupGhost starts GhostShow, which over
 * several frames measures the canvas scale, finds the flight's starting point by hanging the ghost
 * on the canvas for a while, and fills the clip. Play starts WaitForAnim, which may begin before
 * the clip is ready and so polls the animation component for it.
 */
#include "shell/GhostAnimatorController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

GhostAnimatorController::GhostAnimatorController() {
    DefineOperation("SetupGhost", &GhostAnimatorController::SetupGhost);
    DefineOperation("Play", &GhostAnimatorController::Play);
}

void GhostAnimatorController::Awake() {
    _animator = GetComponent<engine::Animation>();
    _rect = GetComponent<engine::RectTransform>();
}

void GhostAnimatorController::SetupGhost() { StartCoroutine(GhostShow()); }

void GhostAnimatorController::Play() { StartCoroutine(WaitForAnim()); }

// The smaller ratio is at most 1, so a screen taller or wider than the reference gives a smaller
// start. For a 1080 × 2400 screen and a 1080 × 1920 reference, a is 2.222 and r is 1.778; with a
// canvas scale of 1 the result is 2 × 0.8 = 1.6.
float GhostAnimatorController::StartScale(engine::Vector2 screen, engine::Vector2 reference,
                                          float canvasScale) {
    const float a = screen.y / screen.x;
    const float r = reference.y / reference.x;
    return 2 * std::min(a / r, r / a) * canvasScale;
}

engine::Routine GhostAnimatorController::GhostShow() {
    if (!_animator) _animator = GetComponent<engine::Animation>();
    if (!_rect) _rect = GetComponent<engine::RectTransform>();
    engine::CanvasScaler* scaler = GetScene()->FindObjectOfType<engine::CanvasScaler>();
    if (!scaler) throw std::logic_error("GhostShow: the scene has no canvas scaler");
    engine::Ref<engine::CanvasScaler> canvas = scaler;
    const float before = scaler->GetTransform()->LocalScale().x;
    const engine::CanvasScaler::ScreenMatchMode own = scaler->GetScreenMatchMode();
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Shrink);
    co_await engine::NextFrame{};

    // Objects can be destroyed while the coroutine is suspended, so the references are tested
    // again after each wait.
    if (!canvas || !_rect) co_return;
    const float shrunk = canvas->GetTransform()->LocalScale().x;
    // Back to the canvas's own mode, so a screen wider than the reference keeps its layout.
    canvas->SetScreenMatchMode(own);
    // A scale of 0.5 before and 0.4 shrunk gives 0.8; a zero scale before gives 1 instead of a
    // division by zero.
    CanvasScale = before != 0 ? shrunk / before : 1;
    _realParent = _rect->GetParent();
    _rect->SetParent(canvas->GetTransform(), engine::WorldPosition::Keep);
    _rect->SetAsFirstSibling();
    co_await engine::NextFrame{};

    if (!canvas || !_rect) co_return;
    _rect->SetAnchoredPosition({0, 0});
    co_await engine::NextFrame{};

    if (!canvas || !_rect || !_animator) co_return;
    // Keeping the world position expresses the point on the canvas in the real parent's
    // coordinates, which the first position keys need.
    _rect->SetParent(_realParent.Get(), engine::WorldPosition::Keep);
    _rect->SetAsFirstSibling();
    _animator->Play("GhostNull");
    std::shared_ptr<engine::AnimationClip> clip = _animator->GetClip();
    if (!clip) clip = std::make_shared<engine::AnimationClip>("scaledGhost");
    clip->SetLegacy(true);
    clip->SetDecorative(true);  // with less motion asked for, the ghost fades in at its place

    const float d = _delta;
    const engine::Vector2 centre = _rect->AnchoredPosition();
    // The first value of each list is a placeholder, overwritten below with the measured start.
    // With _delta at 0.66 the flight starts at 0.84 s, and Y passes 155 and 84 before settling at
    // 100 at about 1.97 s.
    _animationPosKeysY = {{1.5f - d, 0}, {2.05f - d, 155}, {2.3333f - d, 84}, {2.6333f - d, 100}};
    _animationPosKeysX = {{1.5f - d, 0}, {2.05f - d, -15}, {2.333f - d, -15}};
    _animationScaleKeysX = {{1.5f - d, 2}, {2.05f - d, 0.85f}, {2.283f - d, 1}};
    _animationPosKeysY[0].value = centre.y;
    _animationPosKeysX[0].value = centre.x;
    const float s = StartScale(engine::Screen::Size(), canvas->ReferenceResolution(), CanvasScale);
    _animationScaleKeysX[0].value = s;
    // Applied at once too, so the ghost already has the first key's size before the clip plays.
    _rect->SetLocalScale({s, s, s});

    clip->SetCurve("", engine::property::ANCHORED_POSITION_X,
                   engine::AnimationCurve(_animationPosKeysX));
    clip->SetCurve("", engine::property::ANCHORED_POSITION_Y,
                   engine::AnimationCurve(_animationPosKeysY));
    clip->SetCurve("", engine::property::LOCAL_SCALE_X,
                   engine::AnimationCurve(_animationScaleKeysX));
    clip->SetCurve("", engine::property::LOCAL_SCALE_Y,
                   engine::AnimationCurve(_animationScaleKeysX));
    _animator->AddClip(clip, "scaledGhost");
}

engine::Routine GhostAnimatorController::WaitForAnim() {
    while (true) {
        // Readiness is judged by the number of clips alone, once a frame and with no time limit.
        if (_animator && _animator->GetClipCount() >= 3) {
            _animator->Play("scaledGhost");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
