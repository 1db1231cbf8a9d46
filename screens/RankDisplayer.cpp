/*
 * Looks its label up once in Awake and refills the assigned rank images on each enable.
 */
#include "screens/RankDisplayer.h"

#include "engine/core/GameObject.h"

namespace UITemplate {

void RankDisplayer::Awake() { _rankText = GetGameObject()->GetComponentInChildren<engine::Text>(); }

void RankDisplayer::OnEnable() {
    for (const auto& image : _rankImages) {
        if (image) image->SetFillAmount(1);
    }
}

}  // namespace UITemplate
