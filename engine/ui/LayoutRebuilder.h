#pragma once
// Keeps the list of layouts to redo and redoes them in the layout phase of the frame. A change
// that can move a layout marks the rect that changed; the rebuilder climbs to the outermost
// layout group above it (the layout root) and lays that subtree out once: measure children
// before parents, then place parents before children, widths before heights.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutRebuilder {
public:
    // Queues the layout root above `rect`; ignored while a layout pass runs (it moves rects).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out the subtree of `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Queues the controllers whose rect changed size or whose group's children changed since
    // they were last laid out (a parent resized, a row added, shown or hidden).
    static void QueueChangedControllers();
    // Redoes every queued layout; returns how many roots were laid out.
    static int RebuildQueued();
    static bool HasQueued() { return !Queue().empty(); }
    static bool IsRebuilding() { return _rebuilding; }

    // Layout groups and size fitters register while enabled.
    static void RegisterController(Component* controller);
    static void UnregisterController(Component* controller);

private:
    struct Watched {
        Component* Controller;
        Vector2 Size;
        std::vector<const GameObject*> Children;  // active children at the last layout
        bool Known = false;
    };
    static std::vector<Ref<RectTransform>>& Queue();
    static std::vector<Watched>& Controllers();
    static void Rebuild(RectTransform* root);
    static void Remember(Watched& w);

    static inline bool _rebuilding = false;
};

}  // namespace engine
