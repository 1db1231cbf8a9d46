#pragma once
// Runs the widget gallery in a window or headless, optionally writing a screenshot.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/desktop/SdlBackend.h"

namespace app {

struct GalleryOptions {
    bool Headless = false;
    std::string Screenshot;          // PNG written after the gallery has settled
    std::optional<uint64_t> Frames;  // stop after this many frames
    int Width = 540;
    int Height = 960;
    engine::RendererChoice Renderer = engine::RendererChoice::Auto;  // window only
};

// Returns the process exit code.
int RunGallery(const GalleryOptions& options);

}  // namespace app
