/*
 * Saves RGBA pixels as a PNG through an SDL surface; failures are logged and returned as false.
 */
#include "engine/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/ui/Texture.h"

namespace engine {

bool PngWriter::Write(const Texture& image, const std::string& path) {
    // Rows are packed, four bytes a pixel: width 100 gives pitch 400.
    return Write(image.Pixels().data(), image.Width(), image.Height(), image.Width() * 4, path);
}

bool PngWriter::Write(const void* rgba, int width, int height, int pitch, const std::string& path) {
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot write ", path, ": the image is empty");
        return false;
    }
    // The surface borrows the caller's pixels without copying, so they must outlive the save;
    // SDL_FreeSurface leaves them allocated.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(rgba), width, height, 32, pitch,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Cannot write ", path, ": ", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot write ", path, ": ", IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
