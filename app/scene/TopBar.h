#pragma once
// The numbers above the board until the full in-game HUD arrives: the score at the left, the
// countdown large in the middle, the best score under a star at the right. A label is rewritten
// only when its number changes, so a quiet board is not redrawn.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Text;
}

namespace app {

class TopBarView : public engine::Component {
public:
    engine::Text* ScoreLabel = nullptr;
    engine::Text* TimeLabel = nullptr;
    engine::Text* BestLabel = nullptr;

    // Follows the score keeper and the countdown every frame.
    void Update() override;

private:
    int _score = -1, _seconds = -1, _best = -1;
};

// Builds the bar along the top of `gamePanel`.
TopBarView* BuildTopBar(engine::RectTransform* gamePanel);

}  // namespace app
