/*
 * Turns an object path into a screen point and queues pointer, wheel or key input there. Pointer
 * actions go through Target, which uses Locate to settle layout and find the rect's centre, then
 * raycasts to confirm that the object would receive the input. Nothing is queued when either step
 * fails.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

bool Locate(Scene& scene, std::string_view path, std::string_view action, Vector2& point,
            GameObject*& found) {
    // Layout must be settled first, or the centre could come from a rect that is about to move.
    UISystem::Update(scene);
    found = scene.FindByPath(path);
    if (!found) {
        Log::Error("UI driver: cannot ", action, " ", path, ": no such object");
        return false;
    }
    if (!found->ActiveInHierarchy()) {
        Log::Error("UI driver: cannot ", action, " ", path, ": the object is inactive");
        return false;
    }
    auto* rect = AsRect(found->GetTransform());
    if (!rect) {
        Log::Error("UI driver: cannot ", action, " ", path, ": the object has no rect transform");
        return false;
    }
    point = RectTransformUtility::ScreenCenter(rect);
    return true;
}

}  // namespace

bool UiDriver::ScreenPointOf(Scene& scene, std::string_view path, Vector2& point) {
    GameObject* go = nullptr;
    return Locate(scene, path, "locate", point, go);
}

// Asks the same question as Target but logs nothing, so a false answer can be an expected result.
bool UiDriver::IsReachable(Scene& scene, std::string_view path) {
    UISystem::Update(scene);
    GameObject* go = scene.FindByPath(path);
    auto* rect = go && go->ActiveInHierarchy() ? AsRect(go->GetTransform()) : nullptr;
    if (!rect) return false;
    const Graphic* hit = GraphicRaycaster::Raycast(scene, RectTransformUtility::ScreenCenter(rect));
    return hit && hit->GetTransform()->IsChildOf(rect);
}

bool UiDriver::Target(Scene& scene, std::string_view path, std::string_view action,
                      Vector2& point) {
    GameObject* go = nullptr;
    if (!Locate(scene, path, action, point, go)) return false;
    const Graphic* hit = GraphicRaycaster::Raycast(scene, point);
    if (!hit) {
        Log::Error("UI driver: cannot ", action, " ", path, ": nothing under (", point.x, ", ",
                   point.y, ") takes the pointer");
        return false;
    }
    // A hit on a descendant counts, such as a label inside a button; a hit on a parent or sibling
    // means the object is covered.
    if (!hit->GetTransform()->IsChildOf(go->GetTransform())) {
        Log::Error("UI driver: cannot ", action, " ", path, ": covered by ",
                   hit->GetGameObject()->GetPath());
        return false;
    }
    return true;
}

bool UiDriver::Click(Scene& scene, std::string_view path) {
    Vector2 p;
    if (!Target(scene, path, "click", p)) return false;
    Input::PointerMove(p);
    Input::PointerDown(p);
    Input::PointerUp(p);
    return true;
}

bool UiDriver::Hover(Scene& scene, std::string_view path) {
    Vector2 p;
    if (!Target(scene, path, "hover over", p)) return false;
    Input::PointerMove(p);
    return true;
}

bool UiDriver::Drag(Scene& scene, std::string_view path, Vector2 screenDelta, int steps) {
    Vector2 p;
    if (!Target(scene, path, "drag", p)) return false;
    // Zero or negative steps become one, which also keeps the division below valid.
    steps = std::max(1, steps);
    Input::PointerMove(p);
    Input::PointerDown(p);
    // Evenly spaced moves ending on the full distance: a delta of 100 in 4 steps visits 25, 50, 75
    // and 100, and the release lands at 100 too.
    for (int i = 1; i <= steps; ++i)
        Input::PointerMove(p + screenDelta * (static_cast<float>(i) / steps));
    Input::PointerUp(p + screenDelta);
    return true;
}

bool UiDriver::Scroll(Scene& scene, std::string_view path, Vector2 steps) {
    Vector2 p;
    if (!Target(scene, path, "scroll", p)) return false;
    Input::Wheel(p, steps);
    return true;
}

void UiDriver::PressKey(KeyCode key, Modifier mods) {
    Input::KeyDown(key, mods);
    Input::KeyUp(key, mods);
}

}  // namespace engine
