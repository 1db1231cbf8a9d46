#pragma once
// The rank panel: its rank images are shown fully filled on every visit.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Wired.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UITemplate {

// What the scene builds for a RankDisplayer and binds to it.
struct RankDisplayerParts {
    std::vector<engine::Ref<engine::Image>> _rankImages;
};

class RankDisplayer : public engine::Component, public engine::Wired<RankDisplayerParts> {
public:
    engine::Ref<engine::Text> _rankText;  // the first label under the panel, found when created

    // Finds the rank label.
    void Awake() override;
    // Fills every rank image.
    void OnEnable() override;
};

}  // namespace UITemplate
