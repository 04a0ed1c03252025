#pragma once
// Filling the sprite store: SVG strips named by the manifests under assets/sprites/, and
// PNG strips picked by players at run time (their own outfits).
//
// Manifests: every *.json in the sprite folder maps sprite names to
//   { "file": "pig/sprite_pig.svg", "frames": 35, "width": 160, "height": 160,
//     "xorigin": 80, "yorigin": 150, "mask": [left, top, right, bottom], "speed": 1.0 }
// in unscaled room pixels (width/height is one cell). docs/art.md has the whole format.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/sprites.h"

namespace engine {

class DebugLog;

// Largest strip side we accept: GPUs commonly cap textures here, and one strip is one texture.
inline constexpr int kMaxStripSide = 8192;

// One checked manifest entry. `ok` is false when anything about it was wrong (already
// logged); the numbers are then made safe to use for a placeholder.
struct SpriteManifestEntry {
    SpriteInfo info;               // mask left whole-cell (all zero) when the manifest gives none
    std::filesystem::path file;    // absolute, inside the sprite folder; empty when unusable
    std::filesystem::path source;  // the manifest it came from
    bool ok = true;
};

// Reads every *.json in `spriteDir` (sorted by file name) and checks each entry: frames >= 1,
// positive cell size, whole-number fields, a mask of four numbers with right > left and
// bottom > top, a file that exists under the folder and does not step out of it, no unknown
// keys. A name already given by an earlier manifest is logged and skipped (the first wins).
// `allOk` is set false on any problem, including an unreadable manifest.
std::vector<SpriteManifestEntry> ReadSpriteManifests(const std::filesystem::path& spriteDir, DebugLog& log,
                                                     bool& allOk);

// Rasterises an SVG strip to exactly (width x height) x scale pixels. Null (and one log line)
// when the file cannot be read or parsed, or its aspect does not match the size asked for.
SDL_Surface* RasteriseSvgStrip(const std::filesystem::path& svg, int width, int height, double scale,
                               DebugLog& log);

// Registers every manifest sprite. Broken or missing art is logged and registered as a
// placeholder of the right size, so code still finds it by name and it shows on screen.
// False if any entry had a problem.
//
// `scale` (1 to 4) is the art's pixel scale: strips are rasterised that much larger, so they
// stay sharp on a large display, while sprites report unscaled sizes, origins and masks.
// Now: every strip is rasterised before this returns (tools, tests that check the art).
// Deferred: each strip is rasterised the first time it is used, and a broken SVG is
// reported then; the manifests themselves are still checked now.
enum class SpriteLoad { Now, Deferred };
bool LoadSpriteManifests(Sprites& sprites, const std::filesystem::path& spriteDir, double scale, DebugLog& log,
                         SpriteLoad when = SpriteLoad::Now);

// A PNG strip of `frames` equal cells side by side. Checks: the file exists and decodes as
// PNG, its width divides by the frame count, neither side exceeds kMaxStripSide. A failed
// check logs one line and registers nothing (-1). The mask is the whole cell. As with
// Sprites::add, a name already in use is replaced in place.
int LoadSpriteStrip(Sprites& sprites, const std::filesystem::path& png, const std::string& name, int frames,
                    int xorigin, int yorigin, DebugLog& log);

// Swaps the picture of a live sprite for a PNG strip with the same checks; the index and
// name stay, the mask becomes the new whole cell, the speed is kept. False (and nothing
// changed) on a failed check.
// The same from a PNG's bytes (an image downloaded at run time), with the same checks.
int LoadSpriteStripFromBytes(Sprites& sprites, const std::string& bytes, const std::string& name, int frames,
                             int xorigin, int yorigin, DebugLog& log);
bool ReplaceSpriteStrip(Sprites& sprites, int index, const std::filesystem::path& png, int frames, int xorigin,
                        int yorigin, DebugLog& log);

// The sprite's bounding box relative to its origin (left/top may be negative), in cell pixels.
struct SpriteBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right/bottom exclusive
};
SpriteBox SpriteBounds(const SpriteInfo& info);

}  // namespace engine
