#pragma once
// The end-of-game screen: compares the final score with the record when a game ends.

#include "engine/core/Component.h"
#include "services/ScreenshotShare.h"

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

    // The share button: a picture of this screen and the store links; a press while a share is
    // under way does nothing.
    void Share() { StartCoroutine(MakeScreenshotAndShare()); }
    engine::Routine MakeScreenshotAndShare() { return ScreenshotShare::MakeScreenshotAndShare(_block); }

private:
    bool _block = false;  // a share is under way
};

}  // namespace UITemplate
