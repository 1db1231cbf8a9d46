// svg-to-png SVG PNG SIZE: renders an SVG with SDL_image to a SIZE x SIZE PNG, the picture
// centred and scaled to fit, keeping its aspect. Used by tools/fetch-card-pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg-to-png SVG PNG SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "svg-to-png: bad size '%s'\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "svg-to-png: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_Rect at{(size - rgba->w) / 2, (size - rgba->h) / 2, rgba->w, rgba->h};
    SDL_BlitSurface(rgba, nullptr, square, &at);
    const int result = IMG_SavePNG(square, argv[2]);
    if (result != 0)
        std::fprintf(stderr, "svg-to-png: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(square);
    SDL_FreeSurface(picture);
    return result == 0 ? 0 : 1;
}
