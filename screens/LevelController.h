#pragma once
// One cell of the level list: the level's number on a round cell; the first levels can be
// chosen, the others are shown locked.

#include "engine/core/Component.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelDifficulty.h"

namespace UITemplate {

// What the scene builds for a LevelController and binds to it.
struct LevelControllerParts {
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Image> _levelImage;
    // Shown on a locked cell only.
    engine::Ref<engine::GameObject> _lockMark;
    // The number's colour on a locked cell's pale disc.
    engine::Color _lockedTextColor = engine::Color::White();
};

class LevelController : public engine::Component, public engine::Wired<LevelControllerParts> {
public:
    LevelController();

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
