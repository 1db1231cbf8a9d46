/*
 * Looks up the text component once, on creation, and keeps it.
 */
#include "screens/CoinsDisplayer.h"

#include "engine/core/GameObject.h"

namespace UITemplate {

void CoinsDisplayer::Awake() { _coinsText = GetGameObject()->GetComponent<engine::Text>(); }

}  // namespace UITemplate
