#pragma once
// A piece of animation: curves bound to (relative path, property) of the object it plays on and
// of its descendants, plus animation events that call a named operation at a given time.
// Clips are shared by the components that play them; they load from JSON assets.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurve.h"

namespace engine {

struct ClipCurve {
    std::string path;  // "" is the object the clip plays on; "Face/Image" a descendant
    AnimatedProperty property;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string operation;  // called on every component of the object that defines it
};

class AnimationClip {
public:
    using CurveSet = std::vector<ClipCurve>;

    explicit AnimationClip(std::string name = {});

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The length set with SetLength, else the time of the latest key or event.
    float Length() const { return _length > 0 ? _length : _keysLength; }
    // 0 or less goes back to the length of the keys.
    void SetLength(float seconds) { _length = seconds; }
    float FrameRate() const { return _frameRate; }
    void SetFrameRate(float fps) { _frameRate = fps > 0 ? fps : 60; }
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    // Decoration, not information: with less motion asked for, its moving parts rest
    // (engine/anim/Motion.h).
    bool IsDecorative() const { return _decorative; }
    void SetDecorative(bool decorative) { _decorative = decorative; }
    // Only legacy clips can be played by the Animation component.
    bool IsLegacy() const { return _legacy; }
    void SetLegacy(bool legacy) { _legacy = legacy; }

    // Binds `curve` to a property of the object at `relativePath`, replacing an earlier curve
    // for the same pair; an empty curve removes it. An unknown property name is logged and
    // ignored (false).
    bool SetCurve(std::string_view relativePath, std::string_view property, AnimationCurve curve);
    void SetCurve(std::string_view relativePath, AnimatedProperty property, AnimationCurve curve);
    void ClearCurves();
    // The curves as they are now. Changing the clip makes a new set, so a set being sampled
    // stays valid and players notice the change by its address.
    std::shared_ptr<const CurveSet> Curves() const { return _curves; }
    // Identifies the current set without sharing it (cheap to compare each frame).
    const CurveSet* CurvesId() const { return _curves.get(); }

    void AddEvent(float time, std::string operation);
    // Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // From a clip object: {"name", "length"?, "frameRate"?, "loop"?, "legacy"?, "decorative"?,
    // "curves": [{"path"?, "property", "keys": [[t, v] | [t, v, in, out] | {...}],
    // "tangents"?: "flat" | "linear"}], "events": [{"time", "operation"}]}.
    // Bad content is logged with `origin` and gives null.
    static std::shared_ptr<AnimationClip> LoadFromJson(const nlohmann::json& json,
                                                       std::string_view origin = "clip JSON");
    static std::shared_ptr<AnimationClip> LoadFromFile(const std::filesystem::path& file);

private:
    void UpdateKeysLength();

    std::string _name;
    float _length = 0;
    float _keysLength = 0;  // the latest key or event
    float _frameRate = 60;
    bool _looping = false;
    bool _legacy = false;
    bool _decorative = false;
    std::shared_ptr<const CurveSet> _curves = std::make_shared<CurveSet>();
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
