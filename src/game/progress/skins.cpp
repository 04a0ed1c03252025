#include "game/progress/skins.h"

#include <vector>

#include "game/base/Character.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/progress/progress.h"

namespace game {

std::string SkinFindNext(engine::World& w, std::string_view id, int step) {
    std::vector<std::string> ids;
    for (const SkinRecord& s : Cfg(w).choice.skinList) ids.push_back(s.id);
    bool hasDefault = false;
    for (const std::string& s : ids) hasDefault = hasDefault || s == "default";
    if (!hasDefault) ids.insert(ids.begin(), "default");
    int at = 0;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) at = static_cast<int>(i);
    const int n = static_cast<int>(ids.size());
    at = ((at + step) % n + n) % n;
    return ids[static_cast<std::size_t>(at)];
}

bool SkinLoad(Character& self, std::string_view id) {
    SkinSet(self, id);
    return SkinIsLocked(self.world(), id);
}

void SkinCheckLock(Character& self) {
    engine::World& w = self.world();
    Log(w, "SkinCheckLock: " + self.skin + (SkinIsLocked(w, self.skin) ? " locked" : " open"));
}

}  // namespace game
