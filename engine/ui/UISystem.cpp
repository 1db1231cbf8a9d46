/*
 * Runs one layout pass per call of Update unless nothing changed: root rects are sized first, then
 * queued layouts are rebuilt inside them, and the focus ring is placed last, on settled rects.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void UISystem::EnsureInstalled() {
    Engine* engine = Engine::Current();
    if (!engine || engine == _engine) return;
    _engine = engine;
    // Forgets the previous engine's stamp, which could otherwise match and skip the first pass.
    _lastStamp = UINT64_MAX;
    _passes = 0;
    engine->AddHook(FramePhase::Layout, [engine] { Update(engine->GetScene()); });
    engine->AddShutdownHook([engine] {
        if (_engine == engine) _engine = nullptr;
    });
}

void UISystem::Update(Scene& scene) {
    if (scene.ChangeStamp() == _lastStamp && Screen::Size() == _lastScreen &&
        !LayoutRebuilder::HasQueued()) {
        return;
    }
    ++_passes;
    for (Canvas* canvas : Canvas::All()) {
        if (canvas->GetScene() != &scene) continue;
        CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
        if (scaler && scaler->IsActiveAndEnabled()) {
            scaler->Apply();
        } else {
            canvas->UpdateRootRect();
        }
    }
    LayoutRebuilder::QueueChangedControllers();
    LayoutRebuilder::RebuildQueued();
    if (EventSystem* events = EventSystem::Current()) {
        if (events->GetScene() == &scene) events->UpdateFocusRing();
    }
    // Read again after the work, so changes the pass itself made to the scene do not cause another
    // pass next frame.
    _lastStamp = scene.ChangeStamp();
    _lastScreen = Screen::Size();
}

}  // namespace engine
