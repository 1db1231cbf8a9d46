#pragma once
// The game's answers to the web page's window.ghostPairs (app/PageQueries.h), exported to the
// page's script in the web build. Elsewhere installing them does nothing.

namespace engine {
class Engine;
}

namespace app {

// The engine whose scene the page's questions are about; it lives as long as the page.
void InstallBrowserHooks(engine::Engine& engine);

}  // namespace app
