#include "engine/image/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace engine {

bool PngWriter::Write(const Texture& image, const std::string& path) {
    return Write(image.Pixels().data(), image.Width(), image.Height(), image.Width() * 4, path);
}

bool PngWriter::Write(const void* rgba, int width, int height, int pitch, const std::string& path) {
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot write ", path, ": the image is empty");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(rgba), width, height, 32,
                                                        pitch, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Cannot write ", path, ": ", SDL_GetError());
        return false;
    }
    // A picture that replaces a file (or makes a new one) is written beside it and renamed over
    // it, so a crash in the middle leaves the old picture or the new one, never half of one.
    // Anything else (a device, a pipe) is written in place.
    struct stat info {};
    const bool replace = ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode);
    const std::string target = replace ? path + ".tmp-" + std::to_string(::getpid()) : path;
    // The file is closed here, not by SDL_image, whose save ignores the close: on a full disk the
    // buffered bytes fail only then.
    SDL_RWops* file = SDL_RWFromFile(target.c_str(), "wb");
    bool ok = file != nullptr && IMG_SavePNG_RW(s, file, 0) == 0;
    if (!ok) Log::Error("Cannot write ", path, ": ", file ? IMG_GetError() : SDL_GetError());
    if (file != nullptr && SDL_RWclose(file) != 0 && ok) {
        ok = false;
        Log::Error("Cannot write ", path, ": ", SDL_GetError());
    }
    if (replace && ok && std::rename(target.c_str(), path.c_str()) != 0) {
        ok = false;
        Log::Error("Cannot write ", path, ": the finished picture could not take its place");
    }
    if (replace && !ok) std::remove(target.c_str());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
