#pragma once
// A fight room with the pig standing at its middle, past his first frames, with helpers to
// bring wolves in through Spawn and to step until something happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/mixer.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHead.h"
#include "game/enemies/EnemyStrike.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/WolfParts.h"
#include "game/fighter/Player.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/ProjectileAxe.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/particles.h"
#include "game/director/SpawnControl.h"
#include "support/game_fixture.h"

namespace enemies_test {

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
        game::GameRoomShow(w(), game::Mode::Classic);
        ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
        pig = w().first<game::Player>();
        ASSERT_NE(pig, nullptr);
        // A new player's fight waits on the balloon tutorial before any wave: its timer is
        // stopped, so neither balloons nor wolves come but the ones a test makes.
        for (game::SpawnControl* d : w().all<game::SpawnControl>()) {
            d->alarm[game::SpawnControl::kTutorialAlarm] = -1;
            d->bloonsCleared = true;
        }
        t->step(game::Player::kInputDelay + 2);
        pig->x = 640;
        // Heads may come off unless a test says otherwise.
        game::FamilySafeSet(w(), false);
    }

    game::Game& w() { return *t.game; }
    game::Config& cfg() { return game::Cfg(w()); }
    double groundPos() { return game::G(w()).groundPos; }

    template <class T = game::EnemyWolf>
    T& spawn(const std::string& kind, double x = -128) {
        engine::Instance* made = game::Spawn(w(), kind, x);
        EXPECT_NE(made, nullptr) << kind;
        EXPECT_TRUE(made->is<T>()) << kind << " made a " << made->typeName();
        return static_cast<T&>(*made);
    }

    // Steps one frame at a time until `done` holds; fails naming `what` after `cap` frames.
    bool stepUntil(const std::function<bool()>& done, int cap, const std::string& what) {
        for (int i = 0; i < cap; ++i) {
            if (done()) return true;
            t->step(1);
        }
        if (done()) return true;
        ADD_FAILURE() << what << " never happened in " << cap << " frames";
        return false;
    }

    int played(const std::string& name) {
        return testing_support::PlayCount(w(), name);
    }
    double stat(const std::string& key) {
        auto* s = w().first<game::FightStats>();
        if (!s) return 0;
        auto it = s->runStats.find(key);
        return it == s->runStats.end() ? 0 : it->second;
    }
    int combo() {
        auto* s = w().first<game::FightStats>();
        return s ? s->comboMeter : -1;
    }

    // A pig's strike of code `idx` laid on a wolf (its collision lands in the next frame).
    game::PlayerStrike& strikeAt(const game::Enemy& wolf, int idx, int dir = 1) {
        game::PlayerStrike& s = w().create<game::PlayerStrike>(wolf.x, wolf.y);
        s.player = pig->handle();
        s.idx = idx;
        s.dir = dir;
        return s;
    }

    // Clears what earlier blows left lying about: heads, gibs, strikes, items and dropped weapons.
    void clearLoose() {
        for (game::EnemyHead* h : w().all<game::EnemyHead>()) h->destroy();
        for (game::WolfParts* p : w().all<game::WolfParts>()) p->destroy();
        for (game::PlayerStrike* p : w().all<game::PlayerStrike>()) p->destroy();
        for (game::ProjectileAxe* p : w().all<game::ProjectileAxe>()) p->destroy();
        for (game::PogoStick* p : w().all<game::PogoStick>()) p->destroy();
    }

    testing_support::TestGame t;
    game::Player* pig = nullptr;
};

}  // namespace enemies_test
