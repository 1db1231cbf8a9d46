/*
 * Builds two kinds of panel: one with a standard header, for other builders to fill, and the
 * tuning panel, which lays out its own title and back button. The tuning panel is wired to close
 * itself and handed back hidden, so a caller has to activate it.
 */
#include "app/scene/Panels.h"

#include "app/scene/SceneParts.h"
#include "app/scene/Widgets.h"
#include "app/theme/GameTheme.h"
#include "engine/ui/Canvas.h"

namespace app {
namespace {

// Closes the panel it sits on.
void CloseOnClick(engine::Button* button, engine::GameObject* panel) {
    // The click comes long after this call returns, so the listener keeps a Ref and tests it
    // before use.
    engine::Ref<engine::GameObject> target = panel;
    button->AddListener(panel, [target] {
        if (target) target->SetActive(false);
    });
}

}  // namespace

engine::GameObject* BuildTitledPanel(engine::RectTransform* parent, const std::string& name,
                                     std::string_view titleId) {
    engine::RectTransform* panel = MakePanel(name, parent);
    MakeHeader(panel, titleId, true);
    return panel->GetGameObject();
}

engine::GameObject* BuildTuningPanel(engine::RectTransform* parent) {
    engine::RectTransform* panel = StretchedRect("Tuning", parent);
    engine::GameObject* go = panel->GetGameObject();
    go->AddComponent<engine::Image>()->SetColor(theme::BackgroundTop());
    engine::Text* title = MakeLocalisedLabel("Title", panel, "Tuning", TextRole::Heading, theme::TextOnBackground());
    Place(static_cast<engine::RectTransform*>(title->GetTransform()), {0.5f, 1}, {0, -theme::SAFE_MARGIN},
          {theme::FULL_WIDTH, theme::HEADER_HEIGHT - theme::SAFE_MARGIN});
    engine::Button* back = MakeIconButton("Back", panel, "sprites/icon_back", theme::RoundButton(),
                                          theme::ROUND_BUTTON_SIZE * 0.8f);
    // The 0.8 scale repeats the size given to MakeIconButton above; change both together.
    Place(back->GetRectTransform(), {0, 1}, {theme::SAFE_MARGIN, -theme::SAFE_MARGIN - 16},
          {theme::ROUND_BUTTON_SIZE * 0.8f, theme::ROUND_BUTTON_SIZE * 0.8f});
    CloseOnClick(back, go);
    // Hidden only once its children and listener are in place.
    go->SetActive(false);
    return go;
}

}  // namespace app
