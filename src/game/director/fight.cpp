#include "game/director/fight.h"

#include "game/base/Character.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/base/Config.h"
#include "game/base/effects.h"
#include "game/base/GameControl.h"
#include "game/base/kinds.h"

namespace game {

void GameStart(engine::World& w, Mode mode) {
    Cfg(w).choice.mode = mode;
    GameStateSet(w, GameState::Running);
    G(w).kills = 0;
    G(w).killsSession = 0;
    G(w).wasRevived = false;
    if (mode == Mode::WolfBall) return;
    w.create<Shadows>(0, 0);
    w.create<Decals>(0, 0);
    w.create<FightStats>(0, 0);
    // The fighter stands at the room centre; the rest of the fight follows with the director.
    Player& p = w.create<Player>(w.roomWidth() / 2.0, G(w).groundPos);
    PlayerSetup(p, 0);
}

void GameOver(engine::World& w) {
    // The rest of the fight's end comes with the director.
    EnemyVictoryDance(w);
}

void GameCleanup(engine::World&) {}

void InterfaceClear(engine::World&) {}

void GameRoomShow(engine::World& w, Mode mode) {
    Cfg(w).choice.mode = mode;
    w.gotoRoom(RoomIndex(Room::Game));
}

void ResetCombo(engine::World& w) {
    if (FightStats* s = w.first<FightStats>()) s->combo = 0;
}

void ComboAddHit(engine::World& w) {
    if (FightStats* s = w.first<FightStats>()) ++s->combo;
}

void AddKill(engine::World& w) {
    const Player* p = w.first<Player>();
    if (!p || p->dead) return;
    ++G(w).kills;
    ++G(w).killsSession;
}

void TimerAdd(engine::World& w, double seconds) {
    bool added = false;
    for (Timer* t : w.all<Timer>()) {
        if (t->dir != 1) continue;
        t->time += seconds * 1000;
        added = true;
    }
    if (added) ShowMessage(w, "+ " + std::to_string(static_cast<long long>(seconds)) + "s!");
}

}  // namespace game
