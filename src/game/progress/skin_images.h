#pragma once
// Outfit images from the player's disk: the checks an image file must pass before it becomes
// a strip. The carousel puts every outfit on a fighter at once, so each strip is capped.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/core/sprites.h"

namespace game {

// Largest outfit image file read, and largest frame of one.
inline constexpr std::size_t kOutfitImageMaxBytes = 8u << 20;
inline constexpr int kOutfitCellMaxSide = 512;

// `text` fit for one log line: printable ASCII as it is, a backslash doubled, every other
// byte as \xNN.
std::string EscapedName(std::string_view text);

// An outfit strip from a PNG's bytes: the header's size is checked against the cell cap and
// the frame count before anything is decoded. Registers `name` (replacing one of that name)
// and returns its index, or -1 after one log line naming `what` and the cap it broke.
int OutfitStripFromBytes(engine::Sprites& sprites, const std::string& bytes, const std::string& name, int frames,
                         int xorigin, int yorigin, const std::string& what, engine::DebugLog& log);

// The same from a file: only a regular file (no link, wherever it points; a FIFO or device is
// never opened) within kOutfitImageMaxBytes; the checks read the file that was opened.
// A missing file gives -1 without a line.
int OutfitStripFromFile(engine::Sprites& sprites, const std::filesystem::path& file, const std::string& name,
                        int frames, int xorigin, int yorigin, const std::string& what, engine::DebugLog& log);

}  // namespace game
