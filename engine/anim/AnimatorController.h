#pragma once
// The state machine an Animator runs: parameters (bools and triggers), states that each play a
// clip at a speed, a default state, and transitions between states guarded by conditions and
// an optional exit time. Built in code or loaded from a JSON asset; shared by its animators.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: a state that only waits
    float speed = 1;
};

// Holds when the parameter equals `value`; a trigger condition holds while the trigger is set.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;

    static AnimatorCondition If(std::string parameter) { return {std::move(parameter), true}; }
    static AnimatorCondition IfNot(std::string parameter) { return {std::move(parameter), false}; }
    static AnimatorCondition Trigger(std::string parameter) { return If(std::move(parameter)); }
};

struct AnimatorTransition {
    AnimatorTransition() = default;
    AnimatorTransition(std::string from_, std::string to_,
                       std::vector<AnimatorCondition> conditions_ = {},
                       std::optional<float> exitTime_ = std::nullopt)
        : from(std::move(from_)),
          to(std::move(to_)),
          conditions(std::move(conditions_)),
          exitTime(exitTime_) {}

    std::string from;  // a state's name, or ANY_STATE
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Normalised time of the source state from which the transition may fire.
    std::optional<float> exitTime;
    // Whether a transition from ANY_STATE may restart the state that is already playing.
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    static constexpr std::string_view ANY_STATE = "Any";

    explicit AnimatorController(std::string name = {});
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Each returns false and logs one line when the name is taken or refers to nothing.
    bool AddBool(std::string name, bool defaultValue = false);
    bool AddTrigger(std::string name);
    // The first state added is the default one until SetDefaultState picks another.
    bool AddState(std::string name, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1);
    bool SetDefaultState(std::string_view name);
    // Needs its states and parameters added first. A transition with neither conditions nor an
    // exit time would fire on every step and is refused.
    bool AddTransition(AnimatorTransition transition);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    int DefaultState() const { return _defaultState; }
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // Bumped by every change, so animators can refresh what they keep.
    uint64_t Version() const { return _version; }

    // A transition with its names resolved to indices.
    struct Compiled {
        int to;
        std::vector<std::pair<int, bool>> conditions;  // parameter index, required value
        std::optional<float> exitTime;
        bool canTransitionToSelf;
    };
    // The transitions that can leave `state`: those from ANY_STATE first, then its own, each
    // group in the order added.
    const std::vector<const Compiled*>& TransitionsFrom(int state) const;

    // Finds a clip by its asset name for a state.
    using ClipResolver = std::function<std::shared_ptr<AnimationClip>(std::string_view name)>;
    // From a controller object: {"name", "parameters": [{"name", "type": "bool"|"trigger",
    // "default"?}], "states": [{"name", "clip"?: NAME | {clip}, "speed"?}], "defaultState"?,
    // "transitions": [{"from", "to", "conditions"?: [{"parameter", "equals"?}],
    // "exitTime"?, "canTransitionToSelf"?}]}. Bad content is logged with `origin`: a bad
    // state or transition is skipped, a file that is not a controller gives null.
    static std::shared_ptr<AnimatorController> LoadFromJson(
        const nlohmann::json& json, const ClipResolver& clips = {},
        std::string_view origin = "animator controller JSON");
    // Clips named by the states are read from NAME.json in the same folder.
    static std::shared_ptr<AnimatorController> LoadFromFile(const std::filesystem::path& file);

private:
    void Rebuild();

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _defaultState = -1;
    uint64_t _version = 1;
    // Rebuilt on every change.
    std::vector<Compiled> _compiledAny;
    std::vector<std::vector<Compiled>> _compiledByState;
    std::vector<std::vector<const Compiled*>> _fromState;
};

}  // namespace engine
