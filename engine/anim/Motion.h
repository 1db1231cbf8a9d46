#pragma once
// Whether the player asked for less motion (the browser's prefers-reduced-motion, the desktop's
// animation setting). Clips marked as decoration (a panel's or a button's pop, the ghost's
// flight and its wobble) then hold their moving parts at rest: position, scale and rotation
// take the pose the clip rests in, while its fades play as authored. The clips' lengths and
// events stay as they are, so what waits on an animation waits exactly as long.

namespace engine {

class Motion {
public:
    static bool Reduced() { return _reduced; }
    static void SetReduced(bool reduced) { _reduced = reduced; }

private:
    static inline bool _reduced = false;
};

}  // namespace engine
