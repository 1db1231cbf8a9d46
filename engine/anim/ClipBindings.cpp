/*
 * Binds a clip's curves to properties of a target and caches the result by clip address alone, so
 * the cache must be cleared before it is used for another target.
 */
#include "engine/anim/ClipBindings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const std::shared_ptr<const BoundCurves>& ClipBindings::For(const AnimationClip& clip,
                                                            GameObject* target) {
    for (Cached& c : _cache) {
        if (c.clip != &clip) continue;
        if (c.bound->curves.get() == clip.CurvesId()) return c.bound;
        c.bound = nullptr;  // the clip changed: bind its new curves below
    }
    std::erase_if(_cache, [](const Cached& c) { return !c.bound; });

    auto curves = clip.Curves();
    auto bound = std::make_shared<BoundCurves>();
    // Shared ownership keeps this curve set alive, so the curve pointers in the entries stay valid
    // after the clip changes.
    bound->curves = curves;
    for (const ClipCurve& c : *curves) {
        std::string whyNot;
        auto binding = PropertyBinding::Resolve(target, c.path, c.property, whyNot);
        if (!binding) {
            Log::Error("Clip '", clip.Name(), "' on '", target->GetPath(), "' cannot animate ",
                       ToString(c.property), ": ", whyNot);
            continue;
        }
        bound->entries.push_back({&c.curve, *binding});
    }
    _cache.push_back({&clip, std::move(bound)});
    // Refers into the vector, so Clear or a later call that rebinds can invalidate it.
    return _cache.back().bound;
}

}  // namespace engine
