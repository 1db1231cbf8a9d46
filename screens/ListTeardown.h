#pragma once
// Tearing a rebuilt list down: every object switched on under the container whose name differs
// from the container's own is destroyed at the end of the frame.

namespace engine {
class Transform;
}

namespace UITemplate {

void DestroyListItems(engine::Transform* container);

}  // namespace UITemplate
