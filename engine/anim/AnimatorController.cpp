/*
 * Holds the states, parameters and transitions of an animator state machine, and compiles them
 * into index-based lists that can be walked without comparing names. Each successful change to the
 * graph goes through Rebuild, which raises the version and remakes those lists; an Animator
 * compares that version with its own to notice the change. Transitions are checked against the
 * existing states and parameters when added, so those must be added first. The JSON loaders keep
 * that order and use the same Add methods, skipping bad entries where they can.
 */
#include "engine/anim/AnimatorController.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/Fields.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

// A linear search giving the index, or -1. Indexes stay good as the controller grows, because the
// Add methods only append.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Bools and triggers share one set of names, so a name already taken by either kind is refused.
bool AnimatorController::AddBool(std::string name, bool defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Error("Animator controller '", _name, "': parameter '", name, "' is defined twice");
        return false;
    }
    _parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
    Rebuild();
    return true;
}

bool AnimatorController::AddTrigger(std::string name) {
    if (FindParameter(name) >= 0) {
        Log::Error("Animator controller '", _name, "': parameter '", name, "' is defined twice");
        return false;
    }
    // A trigger has no default of its own: it starts unset.
    _parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
    Rebuild();
    return true;
}

bool AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip,
                                  float speed) {
    // ANY_STATE is reserved for the source of a transition. Since no state can carry it, FindState
    // also rejects it as a target.
    if (name.empty() || name == ANY_STATE || FindState(name) >= 0) {
        Log::Error("Animator controller '", _name, "': cannot add a state named '", name, "'");
        return false;
    }
    _states.push_back({std::move(name), std::move(clip), speed});
    // The first state added becomes the default until SetDefaultState picks another.
    if (_defaultState < 0) _defaultState = 0;
    Rebuild();
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Error("Animator controller '", _name, "': no state '", name, "' to start in");
        return false;
    }
    _defaultState = index;
    Rebuild();
    return true;
}

bool AnimatorController::AddTransition(AnimatorTransition transition) {
    // Prints the transition's names, so the transition must not be moved from before the last
    // check has passed.
    auto refuse = [&](const std::string& why) {
        Log::Error("Animator controller '", _name, "': transition ", transition.from, " -> ",
                   transition.to, " skipped: ", why);
        return false;
    };
    if (transition.from != ANY_STATE && FindState(transition.from) < 0) {
        return refuse("no state '" + transition.from + "'");
    }
    if (FindState(transition.to) < 0) return refuse("no state '" + transition.to + "'");
    for (const AnimatorCondition& c : transition.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) return refuse("no parameter '" + c.parameter + "'");
        // Requiring a trigger to be unset is refused; only bools can be tested for false.
        if (_parameters[p].type == AnimatorParameterType::Trigger && !c.value) {
            return refuse("trigger '" + c.parameter + "' can only be required set");
        }
    }
    // Nothing would hold such a transition back.
    if (transition.conditions.empty() && !transition.exitTime) {
        return refuse("it has neither conditions nor an exit time");
    }
    _transitions.push_back(std::move(transition));
    Rebuild();
    return true;
}

// Turns names into indexes and remakes every list from scratch. The lookups cannot give -1 here,
// because AddTransition has checked each name and nothing in these methods removes a state or
// parameter.
void AnimatorController::Rebuild() {
    ++_version;
    _compiledAny.clear();
    _compiledByState.assign(_states.size(), {});
    for (const AnimatorTransition& t : _transitions) {
        Compiled c{FindState(t.to), {}, t.exitTime, t.canTransitionToSelf};
        for (const AnimatorCondition& cond : t.conditions) {
            c.conditions.emplace_back(FindParameter(cond.parameter), cond.value);
        }
        if (t.from == ANY_STATE) {
            _compiledAny.push_back(std::move(c));
        } else {
            _compiledByState[FindState(t.from)].push_back(std::move(c));
        }
    }
    // Must come after both compiled lists are complete: _fromState points into them, and a vector
    // that grew later could move its elements and leave the pointers dangling.
    _fromState.assign(_states.size(), {});
    for (size_t s = 0; s < _states.size(); ++s) {
        // Any-state transitions go first, so they come before the state's own when the list is
        // walked in order. With one any-state transition A and state transitions B and C, the list
        // is A, B, C.
        for (const Compiled& c : _compiledAny) _fromState[s].push_back(&c);
        for (const Compiled& c : _compiledByState[s]) _fromState[s].push_back(&c);
    }
}

// The reference and the pointers in it last only until the next successful change, which rebuilds
// the lists.
const std::vector<const AnimatorController::Compiled*>& AnimatorController::TransitionsFrom(
    int state) const {
    // Static, so that a reference to it can be returned for an index out of range, such as the -1
    // an Animator starts with.
    static const std::vector<const Compiled*> none;
    if (state < 0 || state >= static_cast<int>(_fromState.size())) return none;
    return _fromState[state];
}

namespace {

// A clip asset name is a plain file name: no folders, so it always means a file beside the
// controller.
bool IsPlainName(std::string_view name) {
    // Both kinds of slash are refused on every platform, so "ui/walk" and "../walk" fail while
    // "walk" passes.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
           name != "..";
}

}  // namespace

// Gives null when there is no list of states, when the name or default state cannot be read, or
// when no state survives; other bad entries cost only themselves. The order of the steps matters,
// not the order of the keys in the JSON: parameters and states must exist before the transitions
// that name them.
std::shared_ptr<AnimatorController> AnimatorController::LoadFromJson(const nlohmann::json& json,
                                                                     const ClipResolver& clips,
                                                                     std::string_view origin) {
    const nlohmann::json* states = json::Find(json, "states");
    if (states == nullptr || !states->is_array()) {
        Log::Error("Bad animator controller in ", origin, ": no list of states");
        return nullptr;
    }
    std::shared_ptr<AnimatorController> controller;
    std::string defaultState;
    try {
        controller = std::make_shared<AnimatorController>(json::StringField(json, "name", {}));
        defaultState = json::StringField(json, "defaultState", {});
    } catch (const json::FieldError& e) {
        Log::Error("Bad animator controller in ", origin, ": ", e.what());
        return nullptr;
    }
    // A bad entry of a list is skipped with one line; the rest of the controller still loads.
    auto each = [&](const char* list, const char* what, auto&& read) {
        const nlohmann::json* items = json::Find(json, list);
        // A missing list counts as empty.
        if (items == nullptr) return;
        if (!items->is_array()) {
            Log::Error("Bad animator controller in ", origin, ": ", list, " is not a list");
            return;
        }
        for (const auto& item : *items) {
            // The try sits inside the loop, so a throw from one entry does not end the others.
            try {
                if (!item.is_object()) throw json::FieldError("an entry is not an object");
                read(item);
            } catch (const std::exception& e) {
                Log::Error("Bad ", what, " in ", origin, " skipped: ", e.what());
            }
        }
    };

    each("parameters", "animator parameter", [&](const nlohmann::json& p) {
        const std::string name = json::RequiredStringField(p, "name");
        const std::string type = json::StringField(p, "type", "bool");
        if (type == "bool") {
            // A duplicate name does not throw: AddBool logs it, and the first definition stays.
            controller->AddBool(name, json::BoolField(p, "default", false));
        } else if (type == "trigger") {
            controller->AddTrigger(name);
        } else {
            throw json::FieldError("'" + name + "' has unknown type '" + type + "'");
        }
    });
    each("states", "animator state", [&](const nlohmann::json& s) {
        const std::string name = json::RequiredStringField(s, "name");
        const float speed = json::FloatField(s, "speed", 1.0f);
        std::shared_ptr<AnimationClip> clip;
        // The clip may be an inline object or a name for the resolver. A state with no clip field
        // is accepted with a null clip, but one whose clip fails to load is dropped.
        if (const nlohmann::json* c = json::Find(s, "clip")) {
            if (c->is_object()) {
                clip = AnimationClip::LoadFromJson(*c, std::string(origin) + " state " + name);
            } else {
                const std::string clipName = json::StringField(s, "clip", {});
                if (!IsPlainName(clipName) || !clips) {
                    throw json::FieldError("state '" + name + "' names clip '" + clipName +
                                           "', which cannot be looked up");
                }
                clip = clips(clipName);
            }
            if (!clip) throw json::FieldError("state '" + name + "' has no usable clip");
        }
        controller->AddState(name, std::move(clip), speed);
    });
    // Needs the states in place. If the named one was skipped or never existed, the first loaded
    // state remains the default.
    if (!defaultState.empty()) controller->SetDefaultState(defaultState);
    // A transition to or from a state skipped above is refused by AddTransition in its turn, with
    // its own log line.
    each("transitions", "animator transition", [&](const nlohmann::json& t) {
        AnimatorTransition transition;
        transition.from = json::RequiredStringField(t, "from");
        transition.to = json::RequiredStringField(t, "to");
        if (const nlohmann::json* conditions = json::ListField(t, "conditions")) {
            for (const auto& c : *conditions) {
                if (!c.is_object()) throw json::FieldError("a condition is not an object");
                // "equals" defaults to true, so a trigger condition needs only its parameter.
                transition.conditions.push_back({json::RequiredStringField(c, "parameter"),
                                                 json::BoolField(c, "equals", true)});
            }
        }
        // Set only when the field is present, so that AddTransition can tell a transition without
        // an exit time and refuse it if it has no conditions either.
        if (json::Find(t, "exitTime") != nullptr) {
            transition.exitTime = json::FloatField(t, "exitTime", 0.0f);
        }
        transition.canTransitionToSelf = json::BoolField(t, "canTransitionToSelf", true);
        controller->AddTransition(std::move(transition));
    });
    if (controller->States().empty()) {
        Log::Error("Bad animator controller in ", origin, ": it has no usable state");
        return nullptr;
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(
    const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open animator controller ", file.string());
        return nullptr;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Log::Error("Bad animator controller in ", file.string(), ": not valid JSON");
        return nullptr;
    }
    const std::filesystem::path folder = file.parent_path();
    // States that name the same clip share one object. A failed load is kept as null too, so a bad
    // file is read and logged once however many states name it. std::less<> allows lookup by
    // string_view without building a string.
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> loaded;
    // Captures locals by reference, so it must not outlive this call; LoadFromJson uses it only
    // while loading. For a controller at anims/door.json, the clip name "walk" means
    // anims/walk.json.
    ClipResolver clips = [&](std::string_view name) {
        auto it = loaded.find(name);
        if (it != loaded.end()) return it->second;
        auto clip = AnimationClip::LoadFromFile(folder / (std::string(name) + ".json"));
        loaded.emplace(std::string(name), clip);
        return clip;
    };
    auto controller = LoadFromJson(json, clips, file.string());
    // Named after its file when it does not say, like the clips.
    if (controller && controller->Name().empty()) controller->SetName(file.stem().string());
    return controller;
}

}  // namespace engine
