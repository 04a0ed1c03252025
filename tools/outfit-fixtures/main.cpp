// bb-outfit-fixtures: an outfit folder made from the pig's own strips ("base.png",
// "idle.png", "duck.png", "dead.png"), at a chosen cell size, for trying players' outfits;
// with --seeds, the same strips as inputs of the outfit image fuzzer instead (one byte of
// frame count, then the PNG).
//
//   bb-outfit-fixtures --out FOLDER [--cell PX] [--seeds] [--dir assets/sprites]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "engine/core/sprite_loader.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    fs::path out, dir = "assets/sprites";
    int cell = 192;
    bool seeds = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seeds") {
            seeds = true;
        } else if (i + 1 < argc && a == "--out") {
            out = argv[++i];
        } else if (i + 1 < argc && a == "--dir") {
            dir = argv[++i];
        } else if (i + 1 < argc && a == "--cell") {
            cell = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bb-outfit-fixtures --out FOLDER [--cell PX] [--seeds] [--dir DIR]\n");
            return 1;
        }
    }
    if (out.empty() || cell < 1 || cell > 512) {
        std::fprintf(stderr, "bb-outfit-fixtures: --out is needed and --cell must be 1 to 512\n");
        return 1;
    }
    engine::DebugLog log;
    engine::Sprites sprites(log);
    bool ok = engine::LoadSpriteManifests(sprites, dir, 1, log);
    fs::create_directories(out);
    struct Strip {
        const char* sprite;
        const char* file;
        int frames;
    };
    for (const Strip& s : {Strip{"sprite_pig", "base", 35}, Strip{"sprite_pig_idle", "idle", 4},
                           Strip{"sprite_pig_duck", "duck", 4}, Strip{"sprite_pig_dead", "dead", 2}}) {
        SDL_Surface* src = sprites.surface(sprites.find(s.sprite));
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, s.frames * cell, cell, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!src || !dst) {
            std::fprintf(stderr, "bb-outfit-fixtures: no strip %s\n", s.sprite);
            return 1;
        }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(src, nullptr, dst, nullptr);
        const fs::path png = out / (std::string(s.file) + ".png");
        if (IMG_SavePNG(dst, png.c_str()) != 0) ok = false;
        SDL_FreeSurface(dst);
        if (seeds) {
            std::ifstream in(png, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            in.close();
            fs::remove(png);
            std::ofstream(out / s.file, std::ios::binary) << static_cast<char>(s.frames) << bytes.str();
        }
    }
    return ok ? 0 : 2;
}
