#pragma once
// A headless game parked in a room where nothing else runs, for the effect tests.
#include <gtest/gtest.h>

#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/shell/rooms.h"
#include "support/game_fixture.h"

namespace effects_test {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w().gotoRoom(game::RoomIndex(game::Room::Popup));
        w().step(1);
        ASSERT_EQ(w().roomName(), "RoomPopup");
        ASSERT_NE(game::FindParticles(w()), nullptr);
    }
    engine::World& w() { return *t.game; }
    game::GameParticles& parts() { return *game::FindParticles(w()); }
    const std::vector<engine::Particle>& live(int system) { return parts().manager.system(system)->particles(); }

    testing_support::TestGame t{"steam"};
};

}  // namespace effects_test
