#include "app/scene/Gradient.h"

namespace app {

void Gradient::OnPopulateMesh(engine::Mesh& mesh) {
    const engine::Rect r = GetRectTransform()->GetRect();
    const engine::Color top = Top * GetColor(), bottom = Bottom * GetColor();
    const engine::UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, bottom, {0, 1}},
                                   {{r.xMin(), r.yMax(), 0}, top, {0, 0}},
                                   {{r.xMax(), r.yMax(), 0}, top, {1, 0}},
                                   {{r.xMax(), r.yMin(), 0}, bottom, {1, 1}}};
    mesh.AddQuad(q);
}

}  // namespace app
