#pragma once
// The game panel's header and buttons: the current difficulty's colours and name and the
// level number, shown when the panel opens; restart, hint and the rewarded look at the board.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UITemplate {

// What the scene builds for a GamePlayManager and binds to it.
struct GamePlayManagerParts {
    engine::Ref<engine::Image> _mainImageLevel;
    engine::Ref<engine::Image> _secondImageLevel;
    engine::Ref<engine::Text> _textLevel;
    engine::Ref<engine::Text> _difficultyText;
};

class GamePlayManager : public engine::Component, public engine::Wired<GamePlayManagerParts> {
public:
    GamePlayManager();

    // Fills the header and follows language changes while the panel is shown.
    void OnEnable() override;
    void OnDisable() override;

    void MultiLanguageManagerOnLanguageChange();

    void Restart();
    void Hint();
    void RequestReward();

private:
    void ShowName();

    engine::Connections _subscriptions;  // the events this component listens to while enabled
};

}  // namespace UITemplate
