#pragma once
// A fight room entered directly, as the fight director starts it, with helpers to count
// kills, end the fight and read what was saved and logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/director/fight.h"
#include "game/director/fight_links.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "platform/services.h"
#include "support/game_fixture.h"

namespace director_test {

using testing_support::TestGame;
using testing_support::TestStart;

using testing_support::LogCount;

inline int Plays(engine::World& w, std::string_view sound) {
    return testing_support::PlayCount(w, sound);
}

// Into a fresh fight of `mode` in the same game (a restart of the fight room).
inline void Refight(TestGame& t, game::Mode mode) {
    game::Cfg(*t).choice.mode = mode;
    t->gotoRoom(game::RoomIndex(game::Room::Game));
    t->step(1);
}

inline void Kills(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) game::AddKill(w);
}

inline void Die(engine::World& w) {
    game::Player* p = w.first<game::Player>();
    ASSERT_NE(p, nullptr);
    game::PlayerDies(*p);
}

// The analytics service's events as the game sends them, in order (the service itself is
// outside the fight: its file is the platform layer's).
class AnalyticsLog : public platform::Analytics {
public:
    bool start(const std::string&) override { return true; }
    bool started() const override { return true; }
    void designEvent(const std::string& name, double value) override { events.push_back({name, value}); }
    void designEvent(const std::string& name) override { events.push_back({name, -1}); }
    bool errorEvent(int, const std::string&) override { return true; }
    void progressionEvent(const std::string& status, const std::string& a, const std::string& b) override {
        progressions.push_back(status + " " + a + " " + b);
    }
    std::vector<std::pair<std::string, double>> events;
    std::vector<std::string> progressions;
};

inline double Total(engine::World& w, std::string_view key) { return game::TotalStatValue(w, key).value_or(-1); }

}  // namespace director_test
