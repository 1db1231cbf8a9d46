#pragma once
// Keyboard navigation between controls. A control can take the selection when it is active,
// enabled, interactable, navigable, has a size on screen and is reachable: the pointer at its
// centre would hit it (so controls covered by a panel on top are skipped); a row scrolled out of
// its list counts while the list can be reached, and selecting it scrolls it into view. Arrows pick
// the nearest candidate ahead in the same row (or column); with none there, the nearest within 45
// degrees ahead. Tab walks the candidates in reading order (rows from the top, each row from the
// left) and wraps.

#include <vector>

#include "engine/ui/PointerEventData.h"

namespace engine {

class Scene;
class ScrollRect;
class Selectable;

class Navigator {
public:
    static std::vector<Selectable*> Candidates(const Scene& scene);
    static bool IsCandidate(const Scene& scene, const Selectable* s);
    // The nearest candidate ahead of `from` in `direction`; nullptr when there is none.
    static Selectable* InDirection(const Selectable* from, MoveDirection direction,
                                   const std::vector<Selectable*>& candidates);
    // The candidate after (or before) `from` in reading order, wrapping; the first (or last)
    // when `from` is not a candidate.
    static Selectable* InReadingOrder(const Selectable* from, bool forward,
                                      std::vector<Selectable*> candidates);
    // The scroll list whose content holds the control, if any.
    static ScrollRect* ListHolding(const Selectable* s);
};

}  // namespace engine
