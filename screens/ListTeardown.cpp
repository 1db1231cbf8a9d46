#include "screens/ListTeardown.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace UITemplate {

void DestroyListItems(engine::Transform* container) {
    if (!container) return;
    const std::string name = container->GetGameObject()->GetName();
    std::vector<engine::GameObject*> doomed;
    std::function<void(engine::Transform*)> visit = [&](engine::Transform* t) {
        for (size_t i = 0; i < t->ChildCount(); ++i) {
            engine::Transform* child = t->GetChild(i);
            // Its own flag: the list is torn down while its panel is being switched off, when
            // nothing under the panel counts as active in the hierarchy any more.
            if (!child->GetGameObject()->ActiveSelf()) continue;
            if (child->GetGameObject()->GetName() != name) doomed.push_back(child->GetGameObject());
            visit(child);
        }
    };
    visit(container);
    for (engine::GameObject* go : doomed) engine::Destroy(go);
}

}  // namespace UITemplate
