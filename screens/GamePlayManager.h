#pragma once
// The game panel's header and buttons: the current difficulty's colours and name and the
// level number, shown when the panel opens; restart, hint and the rewarded look at the board.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UITemplate {

class GamePlayManager : public engine::Component {
public:
    GamePlayManager();

    engine::Ref<engine::Image> _mainImageLevel;
    engine::Ref<engine::Image> _secondImageLevel;
    engine::Ref<engine::Text> _textLevel;
    engine::Ref<engine::Text> _difficultyText;

    // Fills the header.
    void OnEnable() override;

    void Restart();
    void Hint();
    void RequestReward();
};

}  // namespace UITemplate
