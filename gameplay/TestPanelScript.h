#pragma once
// The tuning panel, a developer's tool: edits the time per match, the points per match and the
// countdown's start time of one difficulty in the live tables of the controller and the timer.
// Nothing is stored; a changed start time counts from the next board on.

#include "engine/core/Component.h"
#include "engine/core/Connections.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class TestPanelScript : public engine::Component {
public:
    TestPanelScript();

    engine::Ref<engine::Slider> TPMSlider;
    engine::Ref<engine::Slider> PPMSlider;
    engine::Ref<engine::Slider> StimeSlider;
    engine::Ref<engine::Text> TPMSliderHandlerText;
    engine::Ref<engine::Text> PPMSliderHandlerText;
    engine::Ref<engine::Text> StimeSliderHandlerText;
    engine::Ref<engine::Button> Easy;
    engine::Ref<engine::Button> Medium;
    engine::Ref<engine::Button> Advance;

    // Bound to the three difficulty buttons; `diff` is clamped to 0..2.
    void SetDifficulty(int diff);
    // Reads the edited difficulty's values from the live tables onto the sliders and labels.
    void LoadDifficultyParams();
    // Bound to the sliders' changes.
    void SetTPM(engine::Slider* slider);
    void SetPPM(engine::Slider* slider);
    void SetStime(engine::Slider* slider);
    // Bound to the apply button: writes the edited values into the live tables.
    void ApplyParams();

    int CurrentDifficulty() const { return _currentDifficulty; }
    static int CurrentTPM() { return _currentTPM; }
    static int CurrentPPM() { return _currentPPM; }
    static int CurrentStime() { return _currentStime; }

    // Opens on the Easy values.
    void Awake() override;
    // Follows the sliders while shown.
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connections _subscriptions;  // the sliders' changes while enabled
    int _currentDifficulty = 0;
    static inline int _currentTPM = 0;
    static inline int _currentPPM = 0;
    static inline int _currentStime = 0;
};
