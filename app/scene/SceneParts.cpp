/*
 * MakeRect makes the object, and the other two builders go through it, so each returns the
 * component its caller will go on to configure, not the object itself.
 */
#include "app/scene/SceneParts.h"

namespace app {

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent)
        ->GetComponent<engine::RectTransform>();
}

engine::RectTransform* StretchedRect(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = MakeRect(name, parent);
    rt->StretchToParent();
    return rt;
}

engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, int fontSize,
                        engine::Color colour, engine::TextAnchor alignment) {
    // The text shares its object with the rect, so callers can cast its transform to RectTransform
    // to place it.
    auto* text = MakeRect(name, parent)->GetGameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetFontStyle(engine::FontStyle::Bold);
    text->SetAlignment(alignment);
    text->SetColor(colour);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace app
