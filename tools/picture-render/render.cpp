// Renders one SVG picture to a PNG through SDL2_image, the same loader the desktop game
// uses, so what the contact sheet shows is what the game will draw.
//
//   render IN.svg OUT.png SIZE [--silhouette]
//
// The picture is rasterised to fit a SIZE x SIZE square (keeping its aspect ratio).
// With --silhouette every drawn pixel becomes the board's shadow colour, #5a4a6a at
// 70% of the pixel's own coverage, the way a board shows a piece's shadow.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool readSvgSize(const char* path, int* w, int* h) {
    // A first load at natural size tells the aspect ratio.
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!s) return false;
    *w = s->w;
    *h = s->h;
    SDL_FreeSurface(s);
    return *w > 0 && *h > 0;
}

void flattenToShadow(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            const Uint8 alpha = static_cast<Uint8>(a * 70 / 100);
            row[x] = SDL_MapRGBA(s->format, 0x5a, 0x4a, 0x6a, alpha);
        }
    }
    SDL_UnlockSurface(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png SIZE [--silhouette]\n", argv[0]);
        return 2;
    }
    const char* in = argv[1];
    const char* out = argv[2];
    const int size = std::atoi(argv[3]);
    const bool silhouette = argc > 4 && std::strcmp(argv[4], "--silhouette") == 0;
    if (size <= 0) {
        std::fprintf(stderr, "bad size %s\n", argv[3]);
        return 2;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    int w = 0, h = 0;
    if (!readSvgSize(in, &w, &h)) {
        std::fprintf(stderr, "%s: cannot load: %s\n", in, IMG_GetError());
        return 1;
    }
    int tw = size, th = size;
    if (w >= h)
        th = static_cast<int>(static_cast<long>(size) * h / w);
    else
        tw = static_cast<int>(static_cast<long>(size) * w / h);
    if (th < 1) th = 1;
    if (tw < 1) tw = 1;

    SDL_RWops* rw = SDL_RWFromFile(in, "rb");
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, tw, th) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        std::fprintf(stderr, "%s: cannot render: %s\n", in, IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        std::fprintf(stderr, "convert: %s\n", SDL_GetError());
        return 1;
    }
    if (silhouette) flattenToShadow(s);
    const int rc = IMG_SavePNG(s, out);
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", out, IMG_GetError());
        return 1;
    }
    SDL_Quit();
    return 0;
}
