#pragma once
// Where an ad was asked for from.

#include <cstdint>

namespace UITemplate {

enum class AdLocation : int32_t { Default = 0, GamePlay = 1 };

}  // namespace UITemplate
