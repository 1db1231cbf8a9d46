#pragma once
// Small pieces shared by the animation tests: a component that counts the operations animation
// events call on it, and clip builders.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace anim_test {

class EventCounter : public engine::Component {
public:
    explicit EventCounter(std::vector<std::string> operations) {
        for (const std::string& op : operations) {
            DefineOperation(op, [this, op] {
                ++Calls[op];
                Journal.push_back(op);
                if (auto it = Reactions.find(op); it != Reactions.end()) it->second();
            });
        }
    }
    std::map<std::string, int> Calls;
    std::vector<std::string> Journal;
    // Extra work done when an operation is called.
    std::map<std::string, std::function<void()>> Reactions;
};

// x scale 1 → 0 → 1 over `length` seconds, like a card turning over.
inline std::shared_ptr<engine::AnimationClip> FlipClip(float length = 1, bool legacy = false) {
    auto clip = std::make_shared<engine::AnimationClip>("Flip");
    clip->SetLegacy(legacy);
    clip->SetCurve("", engine::AnimatedProperty::LocalScaleX,
                   engine::AnimationCurve({{0, 1}, {length / 2, 0}, {length, 1}}));
    return clip;
}

// A straight ramp of `property` from `from` to `to` over `length` seconds.
inline std::shared_ptr<engine::AnimationClip> RampClip(std::string name,
                                                       engine::AnimatedProperty property,
                                                       float from, float to, float length,
                                                       bool legacy = false) {
    auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
    clip->SetLegacy(legacy);
    clip->SetCurve("", property, engine::AnimationCurve::Linear(0, from, length, to));
    return clip;
}

}  // namespace anim_test
