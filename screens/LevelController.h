#pragma once
// One cell of the level list: the level's number on a round cell; the first levels can be
// chosen, the others are shown locked.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelDifficulty.h"

namespace UITemplate {

class LevelController : public engine::Component {
public:
    LevelController();

    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Image> _levelImage;

    void SetLevelInfo(int number, bool available, const LevelDifficulty& difficulty);
    // The cell's button: an available level becomes the current one and a new game of the
    // current difficulty starts, in play.
    void LoadLevel();

    bool Available() const { return _available; }
    int Level() const { return _currentLevel; }

private:
    bool _available = false;
    int _currentLevel = 0;
};

}  // namespace UITemplate
