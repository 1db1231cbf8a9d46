#pragma once
// The end-of-game screen: compares the final score with the record when a game ends.

#include "engine/core/Component.h"

namespace UITemplate {

class EndGameManager : public engine::Component {
public:
    // Presents the result of the game that just ended.
    virtual void ShowCircles(int currentScore, int recordScore) {
        LastScore = currentScore;
        LastRecord = recordScore;
        ++Presentations;
    }

    int LastScore = 0;
    int LastRecord = 0;
    int Presentations = 0;  // results shown since the screen was made
};

}  // namespace UITemplate
