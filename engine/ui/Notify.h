#pragma once
// Whether changing a control's value tells its listeners (SetValue) or not (…WithoutNotify).

namespace engine {

enum class Notify { Yes, No };

}  // namespace engine
