#pragma once
// What the web page's script may ask the running game (window.ghostPairs in the page), each
// answer one JSON text: the app state, the saved game in the store, where an object or the
// cards are. Rects are in the canvas's CSS pixels (screen pixels divided by `pixelRatio`, y down
// from the top edge), so that a test can tap them through the browser's own input.

#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace app::page {

// "\"Home\"": the state's name as the driver's `state` command prints it.
std::string State();
// {"language":"ja","waiting":false}: the current language and whether its texts still wait
// for their font face (the labels show the texts they had meanwhile).
std::string Language();
// {"exists":true,"points":120,"difficulty":0,"stage":1,"time":41.5,"cards":12} from the live
// store ({"exists":false} when no game is saved, plus "error" when it cannot be read).
std::string Saved();
// {"x":..,"y":..,"width":..,"height":..} of the object at `path` (the path `click` takes), or
// null when there is none or it is inactive.
std::string Rect(engine::Scene& scene, std::string_view path, float pixelRatio);
// [{"path":..,"face":"..","state":"down"|"up"|"cleared","ready":true,"rect":{..}}, ...]: every
// card of the board; "face" is the picture, equal for the cards of one group; "ready" when a
// tap would be taken now (the card is not turning and the board is not locked). A matched card is
// "cleared" while it shrinks away and then leaves the list; an empty place is "cleared" too.
std::string Board(engine::Scene& scene, float pixelRatio);

}  // namespace app::page
