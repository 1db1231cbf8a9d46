// The animation loaders: the first byte picks a clip or a controller, the rest is its JSON. A
// loaded clip has a finite, non-negative length and its events in time order; a loaded
// controller's transitions join states it has.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    if (size == 0) return 0;
    const bool controller = (data[0] & 1) != 0;
    const auto document = engine::json::ParseSorted(
        std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!document) return 0;
    if (!controller) {
        const auto clip = engine::AnimationClip::LoadFromJson(*document, "fuzz input");
        if (!clip) return 0;
        FUZZ_CHECK(std::isfinite(clip->Length()) && clip->Length() >= 0);
        const auto& events = clip->Events();
        for (size_t i = 1; i < events.size(); ++i) FUZZ_CHECK(events[i - 1].time <= events[i].time);
        return 0;
    }
    const auto loaded = engine::AnimatorController::LoadFromJson(
        *document, [](std::string_view) { return std::shared_ptr<engine::AnimationClip>(); },
        "fuzz input");
    if (!loaded) return 0;
    const int states = static_cast<int>(loaded->States().size());
    FUZZ_CHECK(states == 0 || (loaded->DefaultState() >= 0 && loaded->DefaultState() < states));
    for (int s = 0; s < states; ++s) {
        FUZZ_CHECK(std::isfinite(loaded->States()[s].speed));
        FUZZ_CHECK(loaded->FindState(loaded->States()[s].name) == s);
        for (const auto* transition : loaded->TransitionsFrom(s)) {
            FUZZ_CHECK(transition->to >= 0 && transition->to < states);
            for (const auto& [parameter, value] : transition->conditions) {
                FUZZ_CHECK(parameter >= 0 &&
                           parameter < static_cast<int>(loaded->Parameters().size()));
            }
        }
    }
    return 0;
}
