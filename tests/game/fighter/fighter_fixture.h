#pragma once
// A fight room entered directly (no splash, no title) with the pig standing in it, past its
// first 30 frames, and helpers to press keys and read what the pig made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/fighter/PlayerStrike.h"
#include "game/fighter/health.h"
#include "game/fighter/strikes.h"
#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "support/game_fixture.h"

namespace fighter_test {

class FighterTest : public ::testing::Test {
protected:
    explicit FighterTest(const std::string& edition = "steam")
        : t(testing_support::TestStart::Direct(game::Room::Game, edition)) {}
    explicit FighterTest(const testing_support::TestStart& start) : t(start) {}

    void SetUp() override {
        ASSERT_EQ(w().roomName(), "RoomGame");
        pig = w().first<game::Player>();
        ASSERT_NE(pig, nullptr);
        // Past the frames in which a new fighter ignores input.
        t->step(game::Player::kInputDelay + 2);
        ASSERT_EQ(pig->y, ground());
    }

    game::Game& w() { return *t.game; }
    game::Config& cfg() { return game::Cfg(w()); }
    double ground() { return game::G(w()).groundPos; }
    game::Camera& camera() { return *game::FindCamera(w()); }

    void key(int code, bool down) { w().input().injectKey(code, down); }
    // A press of one frame: down this frame, up the next.
    void tap(int code) {
        key(code, true);
        t->step(1);
        key(code, false);
        t->step(1);
    }
    // Down for `frames` frames, then released (the release is seen in the frame after).
    void holdFor(int code, int frames) {
        key(code, true);
        t->step(frames);
        key(code, false);
        t->step(1);
    }

    // Strikes newer than `since` (a serial), in creation order.
    std::vector<game::PlayerStrike*> strikesSince(std::uint64_t since) {
        std::vector<game::PlayerStrike*> out;
        for (game::PlayerStrike* s : w().all<game::PlayerStrike>())
            if (s->serial() > since) out.push_back(s);
        return out;
    }
    // The pig as a strike finds it: a clean slate of strikes and this state, at the room's
    // middle (well above the ground when in the air, so nothing lands).
    struct PigBefore {
        int frame;
        bool duck, midAir, slam, flip;
        int lastStrike, dir, turnsInRow;
        double vSpeed;
        bool secondJumpUsed;
        int framesSinceStrike;
    };
    void poseBefore(const PigBefore& b) {
        for (game::PlayerStrike* s : w().all<game::PlayerStrike>()) s->destroy();
        game::Player& p = *pig;
        p.x = 640;
        p.y = b.midAir ? ground() - 200 : ground();
        p.imageIndex = b.frame;
        p.imageAngle = 0;
        p.duck = b.duck;
        p.midAir = b.midAir;
        p.slam = b.slam;
        p.flip = b.flip;
        p.lastStrike = b.lastStrike;
        p.dir = b.dir;
        p.turnsInRow = b.turnsInRow;
        p.vSpeed = b.vSpeed;
        p.secondJumpUsed = b.secondJumpUsed;
        p.gapCheck = false;
        p.lastStrikeStep = p.step - b.framesSinceStrike;
    }

    // Steps until `done` holds; fails naming `what` after `limit` frames.
    template <class Pred>
    ::testing::AssertionResult stepUntil(Pred&& done, int limit, const std::string& what) {
        return t.stepUntil(std::forward<Pred>(done), limit, what);
    }
    ::testing::AssertionResult stepUntilLanded(int limit = 300) {
        return stepUntil([&] { return !pig->midAir && pig->y == ground(); }, limit, "the pig landing");
    }

    std::uint64_t lastSerial() {
        std::uint64_t n = 0;
        for (engine::Instance* i : w().everything()) n = std::max(n, i->serial());
        return n;
    }

    testing_support::TestGame t;
    game::Player* pig = nullptr;
};

}  // namespace fighter_test
