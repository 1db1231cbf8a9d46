// ghost-pairs: parses the command line, picks a back end and runs the game.
#include <cstdio>
#include <memory>

#include "app/Options.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "ghost-pairs: %s\n\n%s", error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("ghost-pairs %s\n", GP_VERSION);
        return 0;
    }
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    return engine.Run(options.Frames);
}
