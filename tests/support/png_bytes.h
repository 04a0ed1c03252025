#pragma once
// A PNG of one flat colour, as the bytes a server would send.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/tempdir.h"

namespace testing_support {

inline std::string PngBytes(int w, int h) {
    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    const auto path = (dir.path() / "strip.png").string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testing_support
