#include "engine/image/SpriteLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/image/PictureHeader.h"

namespace engine {
namespace {

bool EndsWithSvg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Reads the source and closes it; an SVG at the requested size (one side 0: from the aspect).
SDL_Surface* Read(SDL_RWops* rw, bool svg, int width, int height) {
    if (!svg) return IMG_Load_RW(rw, 1);
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width > 0 && height > 0 ? width : 0,
                                               width > 0 && height > 0 ? height : 0);
    if (surface && (width > 0) != (height > 0)) {
        const double aspect = surface->h > 0 ? static_cast<double>(surface->w) / surface->h : 1.0;
        SDL_FreeSurface(surface);
        if (width <= 0) width = std::max(1, static_cast<int>(std::lround(height * aspect)));
        if (height <= 0) height = std::max(1, static_cast<int>(std::lround(width / aspect)));
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
    }
    SDL_RWclose(rw);
    return surface;
}

std::shared_ptr<Texture> ToTexture(SDL_Surface* surface, const std::string& name) {
    // A surface already in RGBA order is copied row by row; any other is converted first.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy_n(row, rgba->w * 4, &px[static_cast<size_t>(y) * rgba->w * 4]);
    }
    auto texture = std::make_shared<Texture>(0, 0, name);
    texture->Assign(rgba->w, rgba->h, std::move(px));
    if (rgba != surface) SDL_FreeSurface(rgba);
    return texture;
}

std::shared_ptr<Texture> LoadFrom(SDL_RWops* rw, const std::string& what, bool svg,
                                  const SpriteOptions& o, const std::string& name) {
    if (!rw) {
        Log::Error("Cannot load picture ", what, ": ", SDL_GetError());
        return nullptr;
    }
    // The declared size is checked before anything is decoded.
    char head[4096];
    const size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (const std::string problem = PictureHeader::Problem({head, got}, svg, o.Width, o.Height);
        !problem.empty()) {
        SDL_RWclose(rw);
        Log::Error("Cannot load picture ", what, ": ", problem);
        return nullptr;
    }
    // The decoder keeps what it parsed of an SVG whose size it finds no positive (16 bytes lost
    // each time, and the sanitizer build exits with 1): such a text is refused here, whichever
    // SDL_image the game is linked with.
    void* text = nullptr;
    if (svg) {
        size_t size = 0;
        text = SDL_LoadFile_RW(rw, &size, 1);
        if (!text) {
            Log::Error("Cannot load picture ", what, ": ", SDL_GetError());
            return nullptr;
        }
        const std::string problem =
            size > static_cast<size_t>(INT_MAX)
                ? "it is larger than 2 GB"
                : PictureHeader::SvgProblem({static_cast<const char*>(text), size});
        rw = problem.empty() ? SDL_RWFromConstMem(text, static_cast<int>(size)) : nullptr;
        if (!rw) {
            Log::Error("Cannot load picture ", what, ": ",
                       problem.empty() ? SDL_GetError() : problem);
            SDL_free(text);
            return nullptr;
        }
    }
    SDL_Surface* surface = Read(rw, svg, o.Width, o.Height);
    SDL_free(text);
    if (!surface) {
        Log::Error("Cannot load picture ", what, ": ", IMG_GetError());
        return nullptr;
    }
    auto texture = ToTexture(surface, name);
    SDL_FreeSurface(surface);
    if (!texture) Log::Error("Cannot load picture ", what, ": ", SDL_GetError());
    return texture;
}

std::string DefaultName(const std::string& path, const SpriteOptions& o) {
    return o.Name.empty() ? std::filesystem::path(path).stem().string() : o.Name;
}

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture> texture, const std::string& name,
                                   const SpriteOptions& o) {
    if (!texture) return nullptr;
    return std::make_shared<Sprite>(name, std::move(texture), Rect{}, o.Border, o.PixelsPerUnit);
}

}  // namespace

std::shared_ptr<Texture> SpriteLoader::LoadTexture(const std::string& path,
                                                   const SpriteOptions& options) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Cannot load picture ", path, ": no such file");
        return nullptr;
    }
    return LoadFrom(SDL_RWFromFile(path.c_str(), "rb"), path, EndsWithSvg(path), options,
                    DefaultName(path, options));
}

std::shared_ptr<Sprite> SpriteLoader::Load(const std::string& path, const SpriteOptions& options) {
    return MakeSprite(LoadTexture(path, options), DefaultName(path, options), options);
}

std::shared_ptr<Sprite> SpriteLoader::LoadOnDemand(const std::string& path,
                                                   const SpriteOptions& options) {
    // The size from the header: a PNG's, with its closing IEND chunk so that a file cut short
    // is still found (and reported) here rather than when it is first drawn; an SVG drawn at
    // its own size, when it declares one in whole pixels.
    const bool svg = EndsWithSvg(path);
    std::ifstream in(path, std::ios::binary);
    char head[4096] = {};
    const size_t got = static_cast<size_t>(in.read(head, sizeof head).gcount());
    std::optional<PictureSize> size;
    if (svg) {
        if (PictureHeader::Problem({head, got}, true, options.Width, options.Height).empty()) {
            size = PictureHeader::SvgSize({head, got});
        }
        // Asked for at another size of the same shape (a card's picture at the size the screen
        // draws it): rasterised at that size when first drawn. A size of another shape is fitted
        // by the decoder, whose rounding is not known here: that one is loaded at once.
        if (size && (options.Width > 0 || options.Height > 0)) {
            const bool sameShape = options.Width > 0 && options.Height > 0 &&
                                   size->Width * options.Height == size->Height * options.Width;
            if (sameShape) {
                size = PictureSize{static_cast<double>(options.Width),
                                   static_cast<double>(options.Height)};
            } else {
                size.reset();
            }
        }
    } else if (got >= 24) {
        size = PictureHeader::PngSize({head, got});
        char tail[12] = {};
        in.clear();
        in.seekg(-static_cast<std::streamoff>(sizeof tail), std::ios::end);
        if (!in.read(tail, sizeof tail) || std::memcmp(tail + 4, "IEND", 4) != 0) size.reset();
    }
    if (!size || size->Width * size->Height > PictureHeader::MAX_PIXELS || size->Width < 1 ||
        size->Height < 1 || size->Width != std::floor(size->Width) ||
        size->Height != std::floor(size->Height)) {
        return Load(path, options);
    }
    const std::string name = DefaultName(path, options);
    const int width = static_cast<int>(size->Width), height = static_cast<int>(size->Height);
    // A picture that fails to decode later is reported once and stays clear.
    auto failed = std::make_shared<bool>(false);
    auto texture =
        Texture::FromSource(width, height, name, [path, svg, options, name, width, height, failed] {
            if (*failed) return std::vector<uint8_t>{};
            std::shared_ptr<Texture> decoded =
                LoadFrom(SDL_RWFromFile(path.c_str(), "rb"), path, svg, options, name);
            if (decoded && (decoded->Width() != width || decoded->Height() != height)) {
                Log::Error("Cannot load picture ", path, ": it decodes to ", decoded->Width(), "x",
                           decoded->Height(), " pixels, not the ", width, "x", height,
                           " its header declares");
                decoded.reset();
            }
            *failed = !decoded;
            return decoded ? std::move(decoded->MutablePixels()) : std::vector<uint8_t>{};
        });
    // What the source touches is its own: the path, the options, its flag.
    texture->SetSourceRunsAnywhere(true);
    return MakeSprite(std::move(texture), name, options);
}

std::shared_ptr<Sprite> SpriteLoader::LoadSvg(const std::string& path, int width, int height,
                                              SpriteOptions options) {
    options.Width = width;
    options.Height = height;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Cannot load picture ", path, ": no such file");
        return nullptr;
    }
    const std::string name = DefaultName(path, options);
    return MakeSprite(LoadFrom(SDL_RWFromFile(path.c_str(), "rb"), path, true, options, name), name,
                      options);
}

std::shared_ptr<Sprite> SpriteLoader::FromMemory(const void* data, size_t size,
                                                 const std::string& what, bool svg,
                                                 const SpriteOptions& options) {
    if (!data || size == 0) {
        Log::Error("Cannot load picture ", what, ": no data");
        return nullptr;
    }
    const std::string name = options.Name.empty() ? what : options.Name;
    return MakeSprite(
        LoadFrom(SDL_RWFromConstMem(data, static_cast<int>(size)), what, svg, options, name), name,
        options);
}

}  // namespace engine
