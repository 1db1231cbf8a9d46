#pragma once
// Runs an AnimatorController on its object: the current state's clip plays at the state's speed
// times the animator's speed, and transitions fire from the bool and trigger parameters.
// Transitions are instant (no cross-fade). Each activation starts again from the default
// state with every parameter at its default.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // game time: stops while the game is paused
    UnscaledTime,  // real frame time, whatever the time scale
};

// The current state of a layer, as read back by game code.
struct AnimatorStateInfo {
    std::string name;
    // Seconds in the state divided by the clip's length: keeps growing past 1 once a
    // non-looping clip has ended (its pose stays at the end); counts loops of a looping one.
    float normalizedTime = 0;
    float length = 0;  // the clip's length in seconds
    float speed = 1;   // the state's speed
    bool loop = false;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

class Animator : public AnimationPlayer {
public:
    Animator();

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& GetController() const { return _controller; }

    // Playback speed multiplying every state's speed; below 0 counts as 0.
    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorUpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }

    // Unknown names (or a name of the other kind) are logged once each and ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that needs it fires, or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Only layer 0 exists.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Jumps to a state now, at a normalised time (0 = its start). False when there is none.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Back to the default state, parameters at their defaults.
    void Rebind();

    void Advance() override;
    bool IsRunning() const override;

protected:
    // Starts from the default state: what a panel or card shows each time it is activated.
    void OnPlayerEnable() override { Rebind(); }

private:
    int FindParameter(std::string_view name, AnimatorParameterType type) const;
    void SyncWithController() const {
        if (_controller && _controllerVersion != _controller->Version()) SyncGrownController();
    }
    void SyncGrownController() const;
    void Enter(int state);
    // Moves the current state's clip on; false when an event switched this animator off or
    // made it play something else.
    bool StepState(float delta);
    // Seconds of clip time for a frame of `delta`: the animator's and the state's speeds.
    double ScaledStep(float delta) const;
    // The first transition able to fire now; with `ignoreExitTime`, one that could fire once
    // the state's time has come.
    const AnimatorController::Compiled* ReadyTransition(bool ignoreExitTime) const;

    // Whether no transition of the current state could fire, exit times aside. The answer is
    // kept until a parameter, the state or the controller changes, so an animator at rest does
    // not look through its transitions every frame.
    bool Settled() const;
    void Unsettle() { ++_inputsVersion; }

    std::shared_ptr<AnimatorController> _controller;
    // Bumped by every change of a parameter or of the state; the controller's own version
    // covers parameters and transitions added to it.
    uint64_t _inputsVersion = 0;
    mutable uint64_t _settledInputs = 0;
    mutable uint64_t _settledController = 0;
    mutable bool _settled = false;
    mutable uint64_t _controllerVersion = 0;
    mutable std::vector<char> _values;  // per parameter of the controller
    int _state = -1;
    ClipPlayback _playback;
    float _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    std::vector<std::string> _events;
    mutable std::vector<std::string> _reportedNames;
};

}  // namespace engine
