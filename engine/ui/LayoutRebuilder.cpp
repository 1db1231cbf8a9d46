/*
 * Turns change marks into a queue of layout roots and lays out each queued subtree in one pass.
 * QueueChangedControllers adds marks of its own by comparing registered controllers with the size
 * and active children remembered from their last layout, so it has to run before RebuildQueued for
 * those changes to be handled in the same round. RebuildQueued empties the queue, and Rebuild
 * measures, places and refreshes the remembered state. Queue, controller list and rebuilding flag
 * are static and shared by all callers.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"

namespace engine {
namespace {

RectTransform* ParentRect(const RectTransform* rect) { return AsRect(rect->GetParent()); }

bool HasGroup(const RectTransform* rect) { return !rect->LayoutGroups().empty(); }
bool HasController(const RectTransform* rect) {
    return !rect->LayoutGroups().empty() || !rect->SelfControllers().empty();
}

// Lists a parent ahead of its descendants. Rebuild depends on this order, walking it backwards to
// measure and forwards to place.
void CollectActive(RectTransform* rect, std::vector<RectTransform*>& out) {
    out.push_back(rect);
    GameObject* go = rect->GetGameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->GetChild(i);
        if (!child->ActiveInHierarchy()) continue;
        if (auto* r = AsRect(child->GetTransform())) CollectActive(r, out);
    }
}

}  // namespace

std::vector<Ref<RectTransform>>& LayoutRebuilder::Queue() {
    static std::vector<Ref<RectTransform>> queue;
    return queue;
}

std::vector<LayoutRebuilder::Watched>& LayoutRebuilder::Controllers() {
    static std::vector<Watched> controllers;
    return controllers;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || _rebuilding || !rect->GetGameObject()) return;
    RectTransform* root = rect;
    // The climb ends at the first parent without a group. If group A holds group B and B holds the
    // rect, A is the root; with a plain rect between A and B, the root is B.
    for (RectTransform* p = ParentRect(root); p && HasGroup(p); p = ParentRect(p)) root = p;
    // A rect that is neither controlled nor a controller moves no layout by itself; when its
    // size changes the controllers below it notice on their own.
    if (root == rect && !HasController(rect)) return;
    auto& queue = Queue();
    for (const auto& r : queue) {
        if (r.Get() == root) return;
    }
    queue.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || _rebuilding) return;
    // Starts at the given rect without climbing, and leaves the queue as it is.
    Rebuild(root);
}

void LayoutRebuilder::RegisterController(Component* controller) {
    Controllers().push_back(Watched{controller, {}, {}, false});
    MarkLayoutForRebuild(AsRect(controller->GetTransform()));
}

void LayoutRebuilder::UnregisterController(Component* controller) {
    std::erase_if(Controllers(), [&](const Watched& w) { return w.Controller == controller; });
    MarkLayoutForRebuild(AsRect(controller->GetTransform()));
}

void LayoutRebuilder::Remember(Watched& w) {
    auto* rect = AsRect(w.Controller->GetTransform());
    if (!rect) return;
    w.Size = rect->Size();
    w.Children.clear();
    GameObject* go = rect->GetGameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        if (go->GetChild(i)->ActiveInHierarchy()) w.Children.push_back(go->GetChild(i));
    }
    w.Known = true;
}

void LayoutRebuilder::QueueChangedControllers() {
    for (Watched& w : Controllers()) {
        auto* rect = AsRect(w.Controller->GetTransform());
        if (!rect) continue;
        // A controller that has not been laid out yet counts as changed, with nothing to compare
        // against.
        bool changed = !w.Known || !(rect->Size() == w.Size);
        if (!changed) {
            GameObject* go = rect->GetGameObject();
            size_t n = 0;
            for (size_t i = 0; i < go->ChildCount() && !changed; ++i) {
                const GameObject* child = go->GetChild(i);
                if (!child->ActiveInHierarchy()) continue;
                // Compares position by position among active children, so a swap of two rows is
                // noticed as well as a new one.
                changed = n >= w.Children.size() || w.Children[n] != child;
                ++n;
            }
            // Catches children lost from the end: remembered A, B, C against present A, B matches
            // in the loop, but 2 differs from 3.
            changed = changed || n != w.Children.size();
        }
        if (changed) MarkLayoutForRebuild(rect);
    }
}

int LayoutRebuilder::RebuildQueued() {
    std::vector<Ref<RectTransform>> queue;
    // Leaves the shared queue empty before any layout runs.
    queue.swap(Queue());
    std::vector<RectTransform*> roots;
    for (const auto& r : queue) {
        RectTransform* rect = r.Get();
        // Roots that are gone or inactive are dropped here, not kept for a later call.
        if (rect && rect->GetGameObject()->ActiveInHierarchy()) roots.push_back(rect);
    }
    int count = 0;
    for (RectTransform* root : roots) {
        // A root inside another queued root is laid out with it.
        const bool nested = std::any_of(roots.begin(), roots.end(), [&](RectTransform* other) {
            return other != root && root->IsChildOf(other);
        });
        if (nested) continue;
        Rebuild(root);
        ++count;
    }
    return count;
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    _rebuilding = true;
    std::vector<RectTransform*> nodes;
    CollectActive(root, nodes);
    // The horizontal axis is finished for the whole subtree first, so measuring heights can use
    // the final widths.
    for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            for (ILayoutGroup* g : (*it)->LayoutGroups()) g->CalculateLayoutInput(axis);
        }
        for (RectTransform* node : nodes) {
            // A node sizes itself before its groups place children inside it.
            for (ILayoutSelfController* c : node->SelfControllers()) c->SetLayout(axis);
            for (ILayoutGroup* g : node->LayoutGroups()) g->SetLayout(axis);
        }
    }
    // Remembered after placing, so sizes set by this pass don't look like new changes at the next
    // check.
    for (Watched& w : Controllers()) {
        if (w.Controller->GetTransform()->IsChildOf(root)) Remember(w);
    }
    _rebuilding = false;
}

}  // namespace engine
