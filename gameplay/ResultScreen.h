#pragma once
// Where the controller presents the result of a game that has ended. The end screen is one;
// the scene hands it to the controller, which shows the score and the record on it as soon as
// the screen is up.

#include "engine/core/Component.h"

class ResultScreen : public engine::Component {
public:
    // Presents the final score beside the record; returns at once.
    virtual void ShowCircles(int currentScore, int recordScore) = 0;
};
