#pragma once
// A headless world with a canvas (scaled 1:1 on a 1080 x 1920 screen unless told otherwise)
// and an event system, plus small builders for the widgets the UI tests use.

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

using namespace engine;

struct UiTestScene {
    testing_support::TestWorld World;
    GameObject* CanvasObject = nullptr;
    Canvas* TheCanvas = nullptr;
    EventSystem* Events = nullptr;

    explicit UiTestScene(int screenWidth = 1080, int screenHeight = 1920) {
        Screen::SetSize(screenWidth, screenHeight);
        CanvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        TheCanvas = CanvasObject->AddComponent<Canvas>();
        CanvasObject->AddComponent<CanvasScaler>();
        Events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    Scene& GetScene() { return World.GetScene(); }
    RectTransform* Root() const { return TheCanvas->GetRectTransform(); }

    // A fixed-size rect centred on its anchor point in the parent, moved by `position`.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size,
                                   Vector2 position = {}) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 size,
                            Vector2 position = {}) {
        return MakeRect(name, parent, size, position)->GetGameObject()->AddComponent<Image>();
    }

    // An image with a button; counts its clicks into `clicks` when given.
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 size,
                              Vector2 position = {}, int* clicks = nullptr) {
        Image* image = MakeImage(name, parent, size, position);
        auto* button = image->GetGameObject()->AddComponent<Button>();
        if (clicks) button->AddListener(clicks, [clicks] { ++*clicks; });
        return button;
    }
};

// "Row" and 3 make "Row3" (built in steps: g++ 12 warns wrongly about literal + string).
inline std::string Numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

// Top-left corner of `child` measured from the top-left corner of `parent`, y down, and size.
struct Placement {
    float X, Y, Width, Height;
};

inline Placement PlacementIn(const RectTransform* parent, const RectTransform* child) {
    const Rect p = parent->WorldRect();
    const Rect c = child->WorldRect();
    return {c.xMin() - p.xMin(), p.yMax() - c.yMax(), c.width, c.height};
}

}  // namespace ui_test
