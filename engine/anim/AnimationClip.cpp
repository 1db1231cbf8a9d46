#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {

float Number(const nlohmann::json& j, const char* what) {
    if (!j.is_number()) throw std::runtime_error(std::string(what) + " is not a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw std::runtime_error(std::string(what) + " is not finite");
    return static_cast<float>(v);
}

Keyframe ReadKey(const nlohmann::json& k) {
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) {
            throw std::runtime_error("a key is [time, value] or [time, value, in, out]");
        }
        Keyframe key(Number(k[0], "key time"), Number(k[1], "key value"));
        if (k.size() == 4) {
            key.inTangent = Number(k[2], "in tangent");
            key.outTangent = Number(k[3], "out tangent");
        }
        return key;
    }
    if (!k.is_object()) throw std::runtime_error("a key is an array or an object");
    Keyframe key(Number(k.at("time"), "key time"), Number(k.at("value"), "key value"));
    if (k.contains("in")) key.inTangent = Number(k["in"], "in tangent");
    if (k.contains("out")) key.outTangent = Number(k["out"], "out tangent");
    return key;
}

// Gives every key the slopes of straight lines to its neighbours.
void MakeLinear(std::vector<Keyframe>& keys) {
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
}

}  // namespace

AnimationClip::AnimationClip(std::string name) : _name(std::move(name)) {}

void AnimationClip::UpdateKeysLength() {
    float end = 0;
    for (const ClipCurve& c : *_curves) end = std::max(end, c.curve.Duration());
    for (const AnimationEvent& e : _events) end = std::max(end, e.time);
    _keysLength = end;
}

bool AnimationClip::SetCurve(std::string_view relativePath, std::string_view property,
                             AnimationCurve curve) {
    const auto parsed = ParseAnimatedProperty(property);
    if (!parsed) {
        Log::Error("Clip '", _name, "': unknown property '", property, "' (path '", relativePath,
                   "')");
        return false;
    }
    SetCurve(relativePath, *parsed, std::move(curve));
    return true;
}

void AnimationClip::SetCurve(std::string_view relativePath, AnimatedProperty property,
                             AnimationCurve curve) {
    auto next = std::make_shared<CurveSet>(*_curves);
    auto same = std::find_if(next->begin(), next->end(), [&](const ClipCurve& c) {
        return c.path == relativePath && c.property == property;
    });
    if (curve.Empty()) {
        if (same != next->end()) next->erase(same);
    } else if (same != next->end()) {
        same->curve = std::move(curve);
    } else {
        next->push_back({std::string(relativePath), property, std::move(curve)});
    }
    _curves = std::move(next);
    UpdateKeysLength();
}

void AnimationClip::ClearCurves() {
    _curves = std::make_shared<CurveSet>();
    UpdateKeysLength();
}

void AnimationClip::AddEvent(float time, std::string operation) {
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, {time, std::move(operation)});
    UpdateKeysLength();
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromJson(const nlohmann::json& json,
                                                           std::string_view origin) {
    try {
        if (!json.is_object()) throw std::runtime_error("a clip is a JSON object");
        auto clip = std::make_shared<AnimationClip>(json.value("name", std::string()));
        if (json.contains("length")) clip->SetLength(Number(json["length"], "length"));
        if (json.contains("frameRate")) clip->SetFrameRate(Number(json["frameRate"], "frameRate"));
        clip->SetLooping(json.value("loop", false));
        clip->SetLegacy(json.value("legacy", false));
        for (const auto& c : json.value("curves", nlohmann::json::array())) {
            const std::string path = c.value("path", std::string());
            const std::string property = c.at("property").get<std::string>();
            const auto parsed = ParseAnimatedProperty(property);
            if (!parsed) throw std::runtime_error("unknown property '" + property + "'");
            std::vector<Keyframe> keys;
            for (const auto& k : c.at("keys")) keys.push_back(ReadKey(k));
            if (keys.empty()) throw std::runtime_error("curve of '" + property + "' has no keys");
            std::sort(keys.begin(), keys.end(),
                      [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            const std::string tangents = c.value("tangents", std::string("flat"));
            if (tangents == "linear") {
                MakeLinear(keys);
            } else if (tangents != "flat") {
                throw std::runtime_error("tangents are 'flat' or 'linear', not '" + tangents + "'");
            }
            clip->SetCurve(path, *parsed, AnimationCurve(std::move(keys)));
        }
        for (const auto& e : json.value("events", nlohmann::json::array())) {
            clip->AddEvent(Number(e.at("time"), "event time"),
                           e.at("operation").get<std::string>());
        }
        return clip;
    } catch (const std::exception& e) {
        Log::Error("Bad animation clip in ", origin, ": ", e.what());
        return nullptr;
    }
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open animation clip ", file.string());
        return nullptr;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Log::Error("Bad animation clip in ", file.string(), ": not valid JSON");
        return nullptr;
    }
    auto clip = LoadFromJson(json, file.string());
    if (clip && clip->Name().empty()) clip->SetName(file.stem().string());
    return clip;
}

}  // namespace engine
