/*
 * Runs one state of a shared controller at a time: Advance picks a transition, moves the playback
 * on and fires the clip's events, which may call back into this animator. Parameter values sit in
 * _values at the controller's own indices, so each path that reads them syncs with the controller
 * first. Changes to a parameter or the state go through Unsettle, which makes Settled look at the
 * transitions again; entering a state also drops events still queued from the old one.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Animator::Animator() = default;

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _controllerVersion = 0;
    Rebind();
}

void Animator::Rebind() {
    Unsettle();
    _values.clear();
    _state = -1;
    _playback.Clear();
    BumpGeneration();
    if (!_controller) return;
    _controllerVersion = _controller->Version();
    for (const AnimatorParameter& p : _controller->Parameters()) _values.push_back(p.defaultValue);
    Enter(_controller->DefaultState());
}

void Animator::SyncGrownController() const {
    // The controller was extended after this animator took it. Controllers only grow, so the
    // values held keep their places and new parameters start at their defaults.
    _controllerVersion = _controller->Version();
    const auto& parameters = _controller->Parameters();
    // With two values held and three parameters in the controller, only the third is added.
    for (size_t i = _values.size(); i < parameters.size(); ++i) {
        _values.push_back(parameters[i].defaultValue);
    }
}

void Animator::Enter(int state) {
    // After SetController the new controller can stand at the same version as the old one, so the
    // raised input version is what makes Settled discard its answer.
    Unsettle();
    _state = state;
    _playback.Start(state >= 0 ? _controller->States()[state].clip : nullptr);
    BumpGeneration();
}

int Animator::FindParameter(std::string_view name, AnimatorParameterType type) const {
    // Syncing first gives a parameter added since the last call its value, so callers can index
    // _values with the result.
    SyncWithController();
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index >= 0 && _controller->Parameters()[index].type == type &&
        index < static_cast<int>(_values.size())) {
        return index;
    }
    const std::string key(name);
    if (std::find(_reportedNames.begin(), _reportedNames.end(), key) == _reportedNames.end()) {
        _reportedNames.push_back(key);
        const char* kind = type == AnimatorParameterType::Bool ? "bool" : "trigger";
        Log::Error("Animator on ", DebugName(), ": no ", kind, " parameter '", name, "'",
                   _controller ? " in controller '" + _controller->Name() + "'"
                               : std::string(" (no controller)"));
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindParameter(name, AnimatorParameterType::Bool);
    if (i >= 0) {
        _values[i] = value;
        Unsettle();
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _values[i];
}

void Animator::SetTrigger(std::string_view name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) {
        _values[i] = true;
        Unsettle();
    }
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = FindParameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) {
        _values[i] = false;
        Unsettle();
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = FindParameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && _values[i];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0) {
        Log::Error("Animator on ", DebugName(), ": no layer ", layer);
        // The default info has an empty name, for which IsName is false whatever the state.
        return info;
    }
    if (!_controller || _state < 0) return info;
    const AnimatorState& state = _controller->States()[_state];
    info.name = state.name;
    info.length = state.clip ? state.clip->Length() : 0;
    info.normalizedTime = static_cast<float>(_playback.Time() / _playback.Length());
    info.speed = state.speed;
    info.loop = _playback.Looping();
    return info;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        Log::Error("Animator on ", DebugName(), ": no state '", state, "' to play");
        return false;
    }
    Enter(index);
    // Must follow Enter, which restarts the playback. A time of 0.5 on a length of 2 seconds
    // starts at 1 second; a negative time counts as 0.
    _playback.SetTime(std::max(0.0f, normalizedTime) * _playback.Length());
    return true;
}

const AnimatorController::Compiled* Animator::ReadyTransition(bool ignoreExitTime) const {
    const double normalized = _playback.Time() / _playback.Length();
    for (const AnimatorController::Compiled* t : _controller->TransitionsFrom(_state)) {
        if (t->to == _state && !t->canTransitionToSelf) continue;
        if (!ignoreExitTime && t->exitTime && normalized < *t->exitTime) continue;
        const bool hold =
            std::all_of(t->conditions.begin(), t->conditions.end(),
                        [&](const auto& c) { return bool(_values[c.first]) == c.second; });
        if (hold) return t;
    }
    return nullptr;
}

bool Animator::Settled() const {
    // Controller versions start at 1, so the first look always goes through the transitions.
    if (_settledInputs == _inputsVersion && _settledController == _controller->Version()) {
        return _settled;
    }
    // Exit times only hold transitions back, so with none ready while they are ignored, none
    // can fire whatever the state's time.
    _settled = ReadyTransition(true) == nullptr;
    _settledInputs = _inputsVersion;
    _settledController = _controller->Version();
    return _settled;
}

void Animator::Advance() {
    if (!_controller) return;
    SyncWithController();
    // A controller that had no states when it was set left the state at -1; this picks up a
    // default state added since.
    if (_state < 0) Enter(_controller->DefaultState());
    if (_state < 0) return;

    const float delta = _updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                        : Time::DeltaTime();
    // At rest (no transition can fire, the clip ended on its last pose): only time goes on.
    if (Settled() && _playback.HoldsStill()) {
        _playback.StepStill(ScaledStep(delta));
        return;
    }
    if (const AnimatorController::Compiled* t = Settled() ? nullptr : ReadyTransition(false)) {
        // The triggers it needed are used up by firing it.
        for (const auto& [parameter, value] : t->conditions) {
            // Bools keep their values. Triggers are cleared before any event fires, so one set
            // again by an event stays set for the next step.
            if (_controller->Parameters()[parameter].type == AnimatorParameterType::Trigger) {
                _values[parameter] = false;
                Unsettle();
            }
        }
        // Copied because an event fired by StepState may extend the controller, whose Rebuild
        // frees what t points to.
        const int to = t->to;
        // The state being left still gets this frame's time, so a clip due to end now (a card's
        // flip when "Active" is cleared at the flip's length, after a slow frame) shows its
        // last pose instead of stopping just short of it.
        if (!StepState(delta)) return;
        Enter(to);
    }
    // After a transition the new state gets the frame's time as well, at its own speed. At most
    // one transition fires per call.
    StepState(delta);
}

double Animator::ScaledStep(float delta) const {
    const float stateSpeed = _controller->States()[_state].speed;
    // Negative speeds count as 0, so a clip never runs backwards. A delta of 0.02 at speeds 2 and
    // 0.5 gives 0.02.
    return static_cast<double>(delta) * std::max(0.0f, _speed) * std::max(0.0f, stateSpeed);
}

bool Animator::StepState(float delta) {
    _events.clear();
    _playback.Step(ScaledStep(delta), GetGameObject(), Bindings(), _events);
    if (_events.empty()) return true;
    // Moved to a local so that the names outlive this animator if one of the operations destroys
    // it.
    const std::vector<std::string> events = std::move(_events);
    return FireEvents(events, _playback.Clip() ? _playback.Clip()->Name() : std::string());
}

bool Animator::IsRunning() const {
    if (!_controller) return false;
    SyncWithController();
    if (_state < 0) return false;
    const bool moving = _playback.Clip() && !_playback.Ended() && _speed > 0 &&
                        _controller->States()[_state].speed > 0;
    // A state with no clip whose transition waits only for its exit time is not moving, yet must
    // count as running so that frames keep coming until it fires.
    return moving || !Settled();
}

}  // namespace engine
