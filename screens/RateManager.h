#pragma once
// The rate screen: a row of stars. A high rating leads to the store page, a low one to a
// feedback mail, half a second after the tap.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace UITemplate {

class RateManager : public engine::Component {
public:
    static constexpr float LIT_ALPHA = 1.0f;
    static constexpr float DIM_ALPHA = 0.5f;

    std::vector<engine::Ref<engine::Image>> _stars;  // left to right; star k is entry k - 1

    // Bound to star k's button with k: lights the stars up to k and answers the rating.
    void RateApp(int starNumber);
    bool Blocked() const { return _block; }

    // Every visit starts with dim stars.
    void OnEnable() override;
    // Leaving the panel ends the pending answer with its routine, so the stars take taps again.
    void OnDisable() override;

private:
    engine::Routine RateAction(int starNumber);
    void Light(int starNumber);

    bool _block = false;  // a rating is being answered; taps wait
};

}  // namespace UITemplate
