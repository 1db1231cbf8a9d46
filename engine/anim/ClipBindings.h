#pragma once
// The curves of clips resolved against the object a player animates, kept per clip so a clip
// that plays again (a card's flip, a panel's show) is not looked up nor reported twice.

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyBinding.h"

namespace engine {

class GameObject;

struct BoundCurves {
    struct Entry {
        const AnimationCurve* curve;  // inside `curves`
        PropertyBinding binding;
    };
    std::shared_ptr<const AnimationClip::CurveSet> curves;
    std::vector<Entry> entries;
};

class ClipBindings {
public:
    // The clip's curves bound on `target`; curves whose object or component is missing are
    // logged once and left out.
    const std::shared_ptr<const BoundCurves>& For(const AnimationClip& clip, GameObject* target);
    void Clear() { _cache.clear(); }

private:
    struct Cached {
        const AnimationClip* clip;
        std::shared_ptr<const BoundCurves> bound;
    };
    std::vector<Cached> _cache;
};

}  // namespace engine
