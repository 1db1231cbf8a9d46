#pragma once
// The end-of-game panel of the game screen until the full end screen arrives: the board dimmed,
// the final score large (green for a win, red when time ran out), the record under a star, and a
// round button that deals a new game of the same difficulty. Numbers and icons only, so it
// needs no dictionary.

#include "engine/ui/RectTransform.h"
#include "screens/EndGameManager.h"

namespace engine {
class Text;
}

namespace app {

class EndPanelView : public UITemplate::EndGameManager {
public:
    engine::Text* ScoreLabel = nullptr;
    engine::Text* RecordLabel = nullptr;

    void ShowCircles(int currentScore, int recordScore) override;
};

// Builds the panel (inactive) under `parent` and returns its view.
EndPanelView* BuildEndPanel(engine::RectTransform* parent);

}  // namespace app
