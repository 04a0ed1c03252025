#pragma once
// A fight room with its pig and no wolves but those a test brings, and helpers to lay items
// and read what was heard and logged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/mixer.h"
#include "fighter_fixture.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolf.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/items.h"
#include "game/base/particles.h"

namespace fighter_test {

class ItemsTest : public FighterTest {
protected:
    ItemsTest() = default;
    explicit ItemsTest(const testing_support::TestStart& start) : FighterTest(start) {}
    void SetUp() override {
        FighterTest::SetUp();
        pig->x = 640;
        pig->god = false;
        game::FamilySafeSet(w(), false);
        clearWolves();
    }
    // The director's own wolves stay out of the way.
    void clearWolves() {
        for (game::Enemy* e : w().all<game::Enemy>()) e->destroy();
        t->step(1);
    }
    template <class T = game::EnemyWolf>
    T& spawn(const std::string& kind, double x) {
        engine::Instance* made = game::Spawn(w(), kind, x);
        EXPECT_NE(made, nullptr) << kind;
        EXPECT_TRUE(made && made->is<T>()) << kind;
        return static_cast<T&>(*made);
    }
    int played(const std::string& name) {
        return testing_support::PlayCount(w(), name);
    }
    int logged(const std::string& text) {
        return testing_support::LogCount(w(), text);
    }
    double stat(const std::string& key) {
        auto* s = w().first<game::FightStats>();
        if (!s) return 0;
        auto it = s->runStats.find(key);
        return it == s->runStats.end() ? 0 : it->second;
    }
    // A frame kept for looking at, when BB_ITEM_FRAMES names a folder.
    void snapshot(const std::string& name) {
        if (const char* dir = std::getenv("BB_ITEM_FRAMES")) {
            EXPECT_TRUE(w().renderer().savePng((std::filesystem::path(dir) / (name + ".png")).string()));
        }
    }
    int sprite(const char* name) { return w().sprites().find(name); }
    // A press of one frame (its effects run within the frame it is down).
    void press(int code) { tap(code); }
};

}  // namespace fighter_test
