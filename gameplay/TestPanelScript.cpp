/*
 * Moves tuning values between the live game tables and three sliders for one difficulty at a time.
 * SetDifficulty picks the table entry and loads it; slider changes then alter only the edited
 * copies, and ApplyParams writes those back to the same entry. The copies are static, so panels
 * share them, and choosing a difficulty replaces edits not yet applied.
 */
#include "gameplay/TestPanelScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/TimeManager.h"

namespace {

// Nearest integer, halves to the even neighbour, kept inside the range of an int.
int RoundToInt(float value) {
    // NaN and the infinities have no integer value, so they become 0.
    if (!std::isfinite(value)) return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The work is done in double
    // because a float cannot hold 2147483647 exactly: it would round up to 2147483648, which no
    // longer fits an int.
    const double rounded = std::nearbyint(static_cast<double>(value));
    return static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
}

void Show(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& label,
          int value) {
    // Set without the event, since the value comes from the edited copies and need not run through
    // the slider handlers again.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

TestPanelScript::TestPanelScript() {
    DefineOperation("LoadDifficultyParams", &TestPanelScript::LoadDifficultyParams);
    DefineOperation("ApplyParams", &TestPanelScript::ApplyParams);
}

void TestPanelScript::Awake() { SetDifficulty(0); }

void TestPanelScript::OnEnable() {
    // The handlers ignore the value passed to them and read the slider itself. Each slider is
    // optional; a missing one is not followed.
    if (TPMSlider)
        _subscriptions +=
            TPMSlider->OnValueChanged.Connect([this](float) { SetTPM(TPMSlider.Get()); });
    if (PPMSlider)
        _subscriptions +=
            PPMSlider->OnValueChanged.Connect([this](float) { SetPPM(PPMSlider.Get()); });
    if (StimeSlider) {
        _subscriptions +=
            StimeSlider->OnValueChanged.Connect([this](float) { SetStime(StimeSlider.Get()); });
    }
}

// The handlers capture this panel, and OnEnable connects a new set each time, so the old set has
// to go here.
void TestPanelScript::OnDisable() { _subscriptions.Clear(); }

void TestPanelScript::SetDifficulty(int diff) {
    _currentDifficulty = std::clamp(diff, 0, 2);
    const engine::Ref<engine::Button>* buttons[] = {&Easy, &Medium, &Advance};
    for (int i = 0; i < 3; ++i) {
        // The chosen difficulty's button is switched off and the other two are switched on.
        if (*buttons[i]) (*buttons[i])->SetInteractable(i != _currentDifficulty);
    }
    // Must follow the assignment of _currentDifficulty, which selects the table entry to read.
    LoadDifficultyParams();
}

void TestPanelScript::LoadDifficultyParams() {
    const auto index = static_cast<size_t>(_currentDifficulty);
    if (GameController::Instance) {
        // Times are edited as whole seconds: 2.5 in the table shows as 2, and ApplyParams then
        // writes back 2.0. Without a controller the earlier copies stay and are shown.
        _currentTPM = RoundToInt(GameController::Instance->TimeForMatch[index]);
        _currentPPM = GameController::Instance->PointsPerMatch[index];
    }
    if (TimeManager::Instance)
        _currentStime = RoundToInt(TimeManager::Instance->TimerValues[index]);
    Show(TPMSlider, TPMSliderHandlerText, _currentTPM);
    Show(PPMSlider, PPMSliderHandlerText, _currentPPM);
    Show(StimeSlider, StimeSliderHandlerText, _currentStime);
}

void TestPanelScript::SetTPM(engine::Slider* slider) {
    if (!slider) return;
    _currentTPM = RoundToInt(slider->Value());
    if (TPMSliderHandlerText) TPMSliderHandlerText->SetText(std::to_string(_currentTPM));
}

void TestPanelScript::SetPPM(engine::Slider* slider) {
    if (!slider) return;
    _currentPPM = RoundToInt(slider->Value());
    if (PPMSliderHandlerText) PPMSliderHandlerText->SetText(std::to_string(_currentPPM));
}

void TestPanelScript::SetStime(engine::Slider* slider) {
    if (!slider) return;
    _currentStime = RoundToInt(slider->Value());
    if (StimeSliderHandlerText) StimeSliderHandlerText->SetText(std::to_string(_currentStime));
}

void TestPanelScript::ApplyParams() {
    const auto index = static_cast<size_t>(_currentDifficulty);
    if (GameController::Instance) {
        GameController::Instance->TimeForMatch[index] = static_cast<float>(_currentTPM);
        GameController::Instance->PointsPerMatch[index] = _currentPPM;
    }
    if (TimeManager::Instance)
        TimeManager::Instance->TimerValues[index] = static_cast<float>(_currentStime);
}
