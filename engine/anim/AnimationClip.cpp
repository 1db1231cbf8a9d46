/*
 * Builds animation clips, in code or from JSON, and keeps their derived length in step with their
 * curves and events. The loader reads each curve's keys, sorts them, gives them straight-line
 * slopes if asked and passes them to SetCurve; the sorted events then go through AddEvent, so
 * loaded and hand-built clips share the same entry points. Curves live in a shared set that is
 * replaced on each change, while events are edited in place. Bad content throws inside the loader
 * and ends as one log line and a null clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/Fields.h"

namespace engine {
namespace {

using json::FieldError;

float Number(const nlohmann::json& j, const char* what) { return json::FloatOf(j, what); }

// Tangents that are left out stay at 0, so the curve is flat at that key: [0.5, 2] reads as time
// 0.5, value 2, in 0, out 0.
Keyframe ReadKey(const nlohmann::json& k) {
    if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) {
            throw FieldError("a key is [time, value] or [time, value, in, out]");
        }
        Keyframe key(Number(k[0], "key time"), Number(k[1], "key value"));
        if (k.size() == 4) {
            key.inTangent = Number(k[2], "in tangent");
            key.outTangent = Number(k[3], "out tangent");
        }
        return key;
    }
    if (!k.is_object()) throw FieldError("a key is an array or an object");
    const nlohmann::json* time = json::Find(k, "time");
    const nlohmann::json* value = json::Find(k, "value");
    if (time == nullptr || value == nullptr) throw FieldError("a key has no time or no value");
    Keyframe key(Number(*time, "key time"), Number(*value, "key value"));
    key.inTangent = json::FloatField(k, "in", key.inTangent);
    key.outTangent = json::FloatField(k, "out", key.outTangent);
    return key;
}

// Gives every key the slopes of straight lines to its neighbours.
void MakeLinear(std::vector<Keyframe>& keys) {
    // Needs sorted keys. For (0, 0), (0.5, 2), (1, 2) the slopes are 4 and 0, so the middle key
    // arrives at 4 and leaves at 0. The first key's in tangent and the last key's out tangent keep
    // what they had. Writing the bound as i + 1 also keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float dt = keys[i + 1].time - keys[i].time;
        // Two keys at the same time have no slope between them; 0 avoids the division by zero.
        const float slope = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0;
        keys[i].outTangent = slope;
        keys[i + 1].inTangent = slope;
    }
}

}  // namespace

AnimationClip::AnimationClip(std::string name) : _name(std::move(name)) {}

// Scans everything again, because removing or replacing a curve can move the end earlier. A curve
// ending at 1.2 and an event at 1.5 give 1.5; a clip with neither gives 0.
void AnimationClip::UpdateKeysLength() {
    float end = 0;
    for (const ClipCurve& c : *_curves) end = std::max(end, c.curve.Duration());
    for (const AnimationEvent& e : _events) end = std::max(end, e.time);
    _keysLength = end;
}

bool AnimationClip::SetCurve(std::string_view relativePath, std::string_view property,
                             AnimationCurve curve) {
    // Parsed before anything is touched, so an unknown name leaves the curves and CurvesId() as
    // they were.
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
    // The edit goes into a copy, because a player may still hold the current set. The search runs
    // on the copy too, since the entry it finds is the one changed below.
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
    // Done even when an empty curve found nothing to remove, so each call gives a new CurvesId().
    _curves = std::move(next);
    UpdateKeysLength();
}

// Installs a new set instead of emptying the old one, which players may still be sampling. Events
// stay, so the derived length falls back to the latest event.
void AnimationClip::ClearCurves() {
    _curves = std::make_shared<CurveSet>();
    UpdateKeysLength();
}

void AnimationClip::AddEvent(float time, std::string operation) {
    // upper_bound places the event after those at the same time, so events at equal times keep the
    // order they were added in. With events at 0.2, 0.5 and 0.5, another at 0.5 goes last and one
    // at 0.3 goes second.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, {time, std::move(operation)});
    // Adding an event can only move the end later.
    _keysLength = std::max(_keysLength, time);
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromJson(const nlohmann::json& json,
                                                           std::string_view origin) {
    try {
        if (!json.is_object()) throw FieldError("a clip is a JSON object");
        auto clip = std::make_shared<AnimationClip>(json::StringField(json, "name", {}));
        // The contains test must come first: operator[] on a const JSON object requires the key to
        // exist.
        if (json.contains("length")) clip->SetLength(Number(json["length"], "length"));
        if (json.contains("frameRate")) clip->SetFrameRate(Number(json["frameRate"], "frameRate"));
        clip->SetLooping(json::BoolField(json, "loop", false));
        clip->SetLegacy(json::BoolField(json, "legacy", false));
        clip->SetDecorative(json::BoolField(json, "decorative", false));
        if (const nlohmann::json* curves = json::ListField(json, "curves")) {
            for (const auto& c : *curves) {
                if (!c.is_object()) throw FieldError("a curve is not an object");
                const std::string path = json::StringField(c, "path", {});
                const std::string property = json::RequiredStringField(c, "property");
                const auto parsed = ParseAnimatedProperty(property);
                if (!parsed) throw FieldError("unknown property '" + property + "'");
                std::vector<Keyframe> keys;
                const nlohmann::json* keyList = json::ListField(c, "keys");
                if (keyList != nullptr) {
                    for (const auto& k : *keyList) keys.push_back(ReadKey(k));
                }
                // An empty curve tells SetCurve to remove a binding, so an empty key list must not
                // get that far.
                if (keys.empty()) throw FieldError("curve of '" + property + "' has no keys");
                // MakeLinear works on neighbouring keys, so they must be in order before it runs.
                std::sort(keys.begin(), keys.end(),
                          [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
                const std::string tangents = json::StringField(c, "tangents", "flat");
                if (tangents == "linear") {
                    // Replaces tangents written in the keys themselves, except the outer side of
                    // the first and last key.
                    MakeLinear(keys);
                } else if (tangents != "flat") {
                    throw FieldError("tangents are 'flat' or 'linear', not '" + tangents + "'");
                }
                clip->SetCurve(path, *parsed, AnimationCurve(std::move(keys)));
            }
        }
        if (const nlohmann::json* events = json::ListField(json, "events")) {
            std::vector<AnimationEvent> read;
            read.reserve(events->size());
            for (const auto& e : *events) {
                if (!e.is_object()) throw FieldError("an event is not an object");
                const nlohmann::json* time = json::Find(e, "time");
                if (time == nullptr) throw FieldError("an event has no time");
                read.push_back(
                    {Number(*time, "event time"), json::RequiredStringField(e, "operation")});
            }
            // Sorted first, so that each event goes in at the end: a long list loads in
            // n log n, not n squared.
            std::stable_sort(
                read.begin(), read.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            for (AnimationEvent& e : read) clip->AddEvent(e.time, std::move(e.operation));
        }
        return clip;
    } catch (const std::exception& e) {
        // One bad curve or event gives up the whole clip; the partly built one is dropped here.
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
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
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
