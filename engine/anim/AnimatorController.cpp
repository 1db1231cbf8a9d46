#include "engine/anim/AnimatorController.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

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
    _parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
    Rebuild();
    return true;
}

bool AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip,
                                  float speed) {
    if (name.empty() || name == ANY_STATE || FindState(name) >= 0) {
        Log::Error("Animator controller '", _name, "': cannot add a state named '", name, "'");
        return false;
    }
    _states.push_back({std::move(name), std::move(clip), speed});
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
        if (_parameters[p].type == AnimatorParameterType::Trigger && !c.value) {
            return refuse("trigger '" + c.parameter + "' can only be required set");
        }
    }
    if (transition.conditions.empty() && !transition.exitTime) {
        return refuse("it has neither conditions nor an exit time");
    }
    _transitions.push_back(std::move(transition));
    Rebuild();
    return true;
}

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
    _fromState.assign(_states.size(), {});
    for (size_t s = 0; s < _states.size(); ++s) {
        for (const Compiled& c : _compiledAny) _fromState[s].push_back(&c);
        for (const Compiled& c : _compiledByState[s]) _fromState[s].push_back(&c);
    }
}

const std::vector<const AnimatorController::Compiled*>& AnimatorController::TransitionsFrom(
    int state) const {
    static const std::vector<const Compiled*> none;
    if (state < 0 || state >= static_cast<int>(_fromState.size())) return none;
    return _fromState[state];
}

namespace {

// A clip asset name is a plain file name: no folders, so it always means a file beside the
// controller.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name != "." && name != "..";
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::LoadFromJson(const nlohmann::json& json,
                                                                     const ClipResolver& clips,
                                                                     std::string_view origin) {
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array()) {
        Log::Error("Bad animator controller in ", origin, ": no list of states");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(json.value("name", std::string()));
    auto each = [&](const char* list, const char* what, auto&& read) {
        if (!json.contains(list)) return;
        if (!json[list].is_array()) {
            Log::Error("Bad animator controller in ", origin, ": ", list, " is not a list");
            return;
        }
        for (const auto& item : json[list]) {
            try {
                read(item);
            } catch (const std::exception& e) {
                Log::Error("Bad ", what, " in ", origin, " skipped: ", e.what());
            }
        }
    };

    each("parameters", "animator parameter", [&](const nlohmann::json& p) {
        const std::string name = p.at("name").get<std::string>();
        const std::string type = p.value("type", std::string("bool"));
        if (type == "bool") {
            controller->AddBool(name, p.value("default", false));
        } else if (type == "trigger") {
            controller->AddTrigger(name);
        } else {
            throw std::runtime_error("'" + name + "' has unknown type '" + type + "'");
        }
    });
    each("states", "animator state", [&](const nlohmann::json& s) {
        const std::string name = s.at("name").get<std::string>();
        std::shared_ptr<AnimationClip> clip;
        if (s.contains("clip")) {
            const auto& c = s["clip"];
            if (c.is_object()) {
                clip = AnimationClip::LoadFromJson(c, std::string(origin) + " state " + name);
            } else {
                const std::string clipName = c.get<std::string>();
                if (!IsPlainName(clipName) || !clips) {
                    throw std::runtime_error("state '" + name + "' names clip '" + clipName +
                                             "', which cannot be looked up");
                }
                clip = clips(clipName);
            }
            if (!clip) throw std::runtime_error("state '" + name + "' has no usable clip");
        }
        const float speed = s.contains("speed") ? s["speed"].get<float>() : 1.0f;
        controller->AddState(name, std::move(clip), speed);
    });
    if (json.contains("defaultState")) {
        controller->SetDefaultState(json.value("defaultState", std::string()));
    }
    each("transitions", "animator transition", [&](const nlohmann::json& t) {
        AnimatorTransition transition;
        transition.from = t.at("from").get<std::string>();
        transition.to = t.at("to").get<std::string>();
        for (const auto& c : t.value("conditions", nlohmann::json::array())) {
            transition.conditions.push_back(
                {c.at("parameter").get<std::string>(), c.value("equals", true)});
        }
        if (t.contains("exitTime")) transition.exitTime = t["exitTime"].get<float>();
        transition.canTransitionToSelf = t.value("canTransitionToSelf", true);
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
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> loaded;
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
