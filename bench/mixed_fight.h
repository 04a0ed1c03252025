#pragma once
// The benchmarks' fight rooms: a seeded headless fight with its pig, and the mixed fight that
// holds a number of live enemies of every family with items in flight.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "fight_frame.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/kinds.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/fighter/Item.h"
#include "game/fighter/Player.h"
#include "game/fighter/ProjectileAxe.h"

namespace bench_support {

// Every family, interleaved so that each count holds some of each.
inline constexpr const char* kMixedKinds[] = {"basicWolf",  "policeWolf", "skaterWolf",   "axeThrower",   "rocketRider",
                                       "grannyWolf", "charger",    "parrot",       "ladyWolf",     "pogoWolf",
                                       "tophatWolf", "pirateBarrel", "humperWolf", "pirateCaptain", "woodCutter",
                                       "chainsawWolf", "footballWolf", "wreckingBall", "swatWolf", "pirateSwing"};
inline constexpr int kItemsInFlight = 25;

// A headless fight room of the steam edition, seeded, with blood and gibs on.
struct FightRoom {
    std::filesystem::path dir;
    std::unique_ptr<game::Game> g;
    game::Player* pig = nullptr;

    explicit FightRoom(const std::string& name) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(dir);
        game::GameOptions o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = dir;
        o.edition = "steam";
        g = std::make_unique<game::Game>(o);
        for (int i = 0; i < 2000 && g->roomName() != "RoomStart"; ++i) g->step(1);
        game::GameRoomShow(*g, game::Mode::Classic);
        for (int i = 0; i < 200 && g->roomName() != "RoomGame"; ++i) g->step(1);
        g->step(game::Player::kInputDelay + 2);
        game::FamilySafeSet(*g, false);  // blood, heads and gibs on
        pig = g->first<game::Player>();
    }
    ~FightRoom() {
        g.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The pig lives on and strikes left and right.
    void strike(long long frame) {
        pig->hp = pig->maxHp;
        const int key = (frame / 6) % 2 ? engine::key::Right : engine::key::Left;
        g->input().injectKey(key, frame % 6 == 0);
    }
};

// The mixed fight at `live` living enemies, topped up every frame; cleavers are thrown at
// the pig from both sides to keep the items in flight.
struct MixedFight {
    FightRoom room;
    int live;
    int made = 0;
    long long frame = 0;
    std::uint32_t seed = 12345;  // the bench's own throws, apart from the game's generator
    std::vector<double> update, updateCpu, draw, plain, liveSeen, items;
    int plainCalls = 0;
    bool comparePlain = true;  // draw the same sprites through plain SDL after each frame

    MixedFight(const std::string& name, int liveWanted) : room(name), live(liveWanted) {}
    bool ready() const { return room.pig != nullptr; }

    int Next(int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    }
    void topUp() {
        game::Game& g = *room.g;
        // A kind may decline to come (one at a time, or not on this level): a few tries a frame.
        constexpr int kN = static_cast<int>(sizeof kMixedKinds / sizeof *kMixedKinds);
        for (int tries = 0; tries < 8 && game::CountLiveEnemies(g) < live; ++tries, ++made)
            game::Spawn(g, kMixedKinds[made % kN], made % 2 ? game::RightSide(g) : game::LeftSide(g));
        int flying = g.count<game::Item>();
        for (int tries = 0; tries < 4 && flying < kItemsInFlight; ++tries, ++flying) {
            const int side = Next(2) ? 1 : -1;
            auto& axe = g.create<game::ProjectileAxe>(room.pig->x + side * (200 + Next(400)), room.pig->y - 40 - Next(60));
            axe.enemyThrow = true;
            axe.setSpeed(4 + Next(4));
            axe.setDirection(side == 1 ? 180 - Next(20) : Next(20));
            axe.imageXscale = -side;
        }
    }
    void step(bool measure) {
        game::Game& g = *room.g;
        room.strike(frame++);
        topUp();
        g.step(1);
        if (!measure) return;
        update.push_back(static_cast<double>(g.lastUpdateMicros()));
        updateCpu.push_back(static_cast<double>(g.lastUpdateCpuMicros()));
        draw.push_back(static_cast<double>(g.lastDrawMicros()));
        if (comparePlain) plain.push_back(PlainSdlDraw(g, SpriteList(g), plainCalls));
        liveSeen.push_back(game::CountLiveEnemies(g));
        items.push_back(g.count<game::Item>());
    }
};

}  // namespace bench_support
