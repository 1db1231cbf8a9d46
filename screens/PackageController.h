#pragma once
// One row of the package list: a difficulty with its colour band, emoji, translated name and a
// completed mark; choosing it starts a new game of that difficulty.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelDifficulty.h"

namespace UITemplate {

// What the scene builds for a PackageController and binds to it.
struct PackageControllerParts {
    engine::Ref<engine::Text> _difficultyText;
    engine::Ref<engine::Image> _difficultyImage;
    engine::Ref<engine::Image> _emojiImage;
    engine::Ref<engine::GameObject> _completedImage;
};

class PackageController : public engine::Component, public engine::Wired<PackageControllerParts> {
public:
    PackageController();

    engine::Ref<engine::Text> _levelsText;  // not written by the list

    void SetDifficulty(const LevelDifficulty& difficulty, int levelsCount, int completedCount);
    // The row's button.
    void LoadLevel();
    const LevelDifficulty& Difficulty() const { return _difficulty; }

    // Re-translates the name on a language change while the row is shown.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connections _subscriptions;  // the events this component listens to while enabled
    void MultiLanguageManagerOnLanguageChange();
    void ShowName();

    LevelDifficulty _difficulty;
};

}  // namespace UITemplate
