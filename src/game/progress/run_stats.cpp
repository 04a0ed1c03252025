/*
 * Keeps named counters for a run in the runStats map of the world's first FightStats. Without one,
 * writes are dropped and reads give 0.
 */
#include <string>

#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/progress/progress.h"
#include "game/shell/debug_log.h"

namespace game {

void RunStatIncrease(engine::World& w, std::string_view key, double amount) {
    // A key not yet in the map starts at 0, so a first increase by 3 leaves 3.
    if (FightStats* s = w.first<FightStats>()) s->runStats[std::string(key)] += amount;
}

void RunStatSet(engine::World& w, std::string_view key, double value) {
    if (FightStats* s = w.first<FightStats>()) s->runStats[std::string(key)] = value;
}

double RunStatValue(engine::World& w, std::string_view key) {
    FightStats* s = w.first<FightStats>();
    if (!s) return 0;
    // Uses find, not [], so that reading an unknown key logs it without creating it.
    auto it = s->runStats.find(key);
    if (it == s->runStats.end()) {
        Log(w, "UNDEFINED: " + std::string(key));
        return 0;
    }
    return it->second;
}

void Achieve(engine::World& w, std::string_view id) { Log(w, "Achieve: " + std::string(id)); }

bool SkinIsLocked(engine::World&, std::string_view) { return false; }

void SkinSet(Player& self, std::string_view id) { self.skin = std::string(id); }

}  // namespace game
