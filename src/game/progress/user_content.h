#pragma once
// The players' own content beside the game: the folder tree under "content\local\", and the
// background folders that are complete (listed, never drawn).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

inline constexpr std::string_view kContentFolder = "content\\local\\";
inline constexpr std::string_view kBackgroundFolder = "content\\local\\backgrounds\\";
// Most of a background's "cfg.ini" read to prove it can be read.
inline constexpr std::size_t kBackgroundConfigMaxBytes = 64 * 1024;

class UserContent : public engine::Instance {
    BB_OBJECT(UserContent, engine::Instance)
public:
    // The valid background folders in listing order; nullopt when there is none.
    std::optional<std::vector<std::string>> backgrounds;
    std::string bgLoaded;
    std::array<int, 3> bg{-1, -1, -1};

    void onCreate() override;
};

// Makes "content\local\", its "backgrounds\" and "outfits\" where they are missing.
void UCDirectoryCheck(engine::World& w);
// The background folders that UCValidBackgroundDir accepts; nullopt for none.
std::optional<std::vector<std::string>> UCGetBackgrounds(engine::World& w);
// The folder holds "cfg.ini", "back.png", "middle.png" and "front.png", and the settings file
// can be read. Logs "DIR: <name> EXISTS" for a folder that is there. Reads only: nothing in
// the folder is moved or written.
bool UCValidBackgroundDir(engine::World& w, std::string_view name);
// Backgrounds are listed, not drawn: there is nothing to load.
void UCBackgroundLoad(engine::World& w);

}  // namespace game
