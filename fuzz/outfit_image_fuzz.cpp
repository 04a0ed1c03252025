// The outfit image loader on any bytes: the first byte is the frame count, the rest the
// file. It must not crash, and a strip it accepts keeps within the caps.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "game/progress/skin_images.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static engine::DebugLog log;
    static engine::Sprites sprites(log);
    const int frames = data[0] % 40;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const int s = game::OutfitStripFromBytes(sprites, bytes, "fuzz", frames, 96, 96, "fuzz", log);
    if (s >= 0) {
        const engine::SpriteInfo* info = sprites.info(s);
        if (!info || info->frames != frames || info->width > game::kOutfitCellMaxSide ||
            info->height > game::kOutfitCellMaxSide || !sprites.surface(s))
            std::abort();
        sprites.remove(s);
    }
    log.clear();
    return 0;
}
