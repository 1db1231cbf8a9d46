#pragma once
// What the screen shows, in words and in order, for the web page's accessible mirror: each
// control a player can reach now with its localised name, the board as a grid of cells named
// by row and column and their state, and the texts that can be read (headline, countdown,
// score, stage). The page keeps a small hidden DOM layer in step with it; a press or a focus
// change there comes back through `Press` and `Focus`, the same input path a tap and the
// keyboard take. It is put into words only when something changed (a screen, a card, the
// score, the seconds, the selection, the controls), at most four times a second, once more half
// a second after a burst of changes, and, for three seconds after a screen opens, four times a
// second while something on it moves (a control popping in); it is sent only when it differs
// from the last one sent. With no page listening it does nothing.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connections.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

class ScreenMirror : public engine::Component {
public:
    // Where each changed snapshot goes (one JSON text); unset, the mirror does nothing.
    static inline std::function<void(const std::string&)> Publish;

    // The screen now, as one JSON text:
    // {"language":"en","controls":[{"path":..,"name":..,"pressed":true?}], where a path is
    // the object's with "[n]" after a name n earlier siblings share ("List/Package[1]");
    //  "board":{"name":..,"rows":R,"columns":C,"cells":[{"path":..,"row":1,"column":1,
    //  "name":..,"state":"down"|"up"|"cleared","ready":true when a press turns it now}]} or
    //  null,"texts":[..],"focus":"path"}.
    static std::string Snapshot(engine::Scene& scene);
    // The page pressed the control or card at `path`: a tap on it, queued for the next frame.
    static bool Press(engine::Scene& scene, std::string_view path);
    // The page moved its focus to `path`: the keyboard selection (and its ring) follows.
    static bool Focus(engine::Scene& scene, std::string_view path);

    // Listens to what changes the screen while enabled, when a page listens.
    void OnEnable() override;
    void OnDisable() override;
    // Sends a snapshot when one is due and it changed; also notices the selection and the
    // countdown's whole seconds changing.
    void LateUpdate() override;

    // A change happened: snapshots follow over the next frames while it settles.
    void Touch();

private:
    // A screen opened: for a few seconds, what moves is looked at too.
    void Settle();

    engine::Connections _subscriptions;
    // Times are the game's unscaled seconds.
    static constexpr double NEVER = std::numeric_limits<double>::infinity();
    double _next = NEVER;   // when the next snapshot is due
    double _again = NEVER;  // when the one that follows a burst of changes is due
    double _snapshotAt = -1;
    double _settlingUntil = 0;  // up to when a screen may still be settling
    std::string _sent;
    std::string _reachable;      // the controls of the last snapshot, as JSON
    bool _controlsStale = true;  // to be looked for again at the next snapshot
    const engine::GameObject* _selected = nullptr;
    const engine::GameObject* _focusSent = nullptr;  // the selection at the last snapshot
    uint64_t _controls = 0;                          // the controls' generation last seen
    uint64_t _drawn = 0;   // the scene's change stamp at the last snapshot
    int _boardTakes = -1;  // whether the board takes presses, as last seen
    int _seconds = -1;
};

}  // namespace app
