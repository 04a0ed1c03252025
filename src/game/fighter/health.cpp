/*
 * Takes the pig from a hit through death to revival. PlayerTakesHit removes one health point,
 * shows the effects, and then either opens a short spell without damage or hands over to
 * PlayerDies. PlayerDies ends the game or, in the volleyball mode, reports the point. PlayerRevive
 * undoes a death and sets the fight going again. The score, timer, enemies and director are
 * reached through the callbacks in Game's upward.
 */
#include "game/fighter/health.h"

#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/interface/GameOverScore.h"
#include "game/interface/StatsDisplay.h"
#include "game/interface/menus.h"
#include "game/base/Config.h"
#include "game/base/Pow.h"
#include "game/base/PowRipple.h"
#include "game/base/GameControl.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/services/ads.h"

namespace game {

namespace {

// Three splats round the fighter's feet.
void BloodAround(Player& self) {
    engine::World& w = self.world();
    engine::Random& r = w.random();
    const double ground = G(w).ground;
    const int f = self.dir;
    auto i = [&](long long n) { return static_cast<double>(r.irandom(n)); };
    // Facing right, the first lands up to 48 behind, the second up to 48 ahead, the third within
    // 12 of the middle.
    AddBloodDecal(w, self.x - f * i(48), ground - 24 + i(48));
    AddBloodDecal(w, self.x + f * i(48), ground - 24 + i(48));
    AddBloodDecal(w, self.x - 12 + i(24), ground - 24 + i(32));
}

Pow& PigPow(engine::World& w, double x, double y) {
    Pow& pow = w.create<Pow>(x, y);
    pow.pig = true;
    return pow;
}

}  // namespace

void SetHp(Player& fighter, int value) { fighter.hp = value; }

// Does not clamp: from 1, a change of -3 leaves -2 and returns false. PlayerTakesHit sets the 0
// itself.
bool ChangeHp(Player& fighter, int change) {
    SetHp(fighter, fighter.hp + change);
    return fighter.hp > 0;
}

void PlayerTakesHit(Player& self, engine::Instance& strike) {
    engine::World& w = self.world();
    engine::Random& r = w.random();
    // A dead fighter still bleeds when struck but loses no health and starts no second game over.
    if (self.dead) {
        BloodAround(self);
        PigPow(w, strike.x, strike.y);
        return;
    }
    if (!self.canBeDamaged) return;
    CameraShake(w, 20);
    Call(Game::Of(w).upward.resetCombo, w);
    BloodAround(self);
    ChangeHp(self, -1);
    PlaySoundAtGain(w, r.choose({"snd_hurt1", "snd_hurt2"}), 0.1);
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
    PigPow(w, strike.x, strike.y);
    PowRipple& ripple = w.create<PowRipple>(strike.x, self.y);
    ripple.imageIndex = 1;
    ripple.scale = 0.2;
    ripple.scaleMax = 0.5;
    if (GameParticles* p = FindParticles(w)) {
        const int type = BloodParticles(w);
        if (engine::ParticleType* t = p->manager.type(type)) {
            // The blood sprays up and away from the blow: a strike from the right gives 45 to 180,
            // one from the left 0 to 135, written as 360 to 495. The direction belongs to the
            // particle type, so it must be set before create.
            if (strike.x > self.x)
                t->setDirection(45, 180, 0, 0);
            else
                t->setDirection(360, 495, 0, 0);
        }
        p->manager.create(p->ps, strike.x, strike.y, type, 24);
    }
    Call(Game::Of(w).upward.hudHurt, w);
    if (self.hp <= 0) {
        SetHp(self, 0);
        Call(Game::Of(w).upward.timerAdd, w, 300.0);
        PlayerDies(self);
    } else {
        Call(Game::Of(w).upward.timerAdd, w, 2.0);
        self.alarm[Player::kDamageAlarm] = 25;
        // While this is false, further hits return at the canBeDamaged test above; the damage
        // alarm is set to 25 frames alongside it.
        self.canBeDamaged = false;
        self.flash = true;
    }
}

void PlayerDies(Player& self) {
    if (self.dead) return;
    engine::World& w = self.world();
    self.imageAngle = -90 * self.dir;
    // A speed of 5 is raised to 8, while 12 is kept.
    self.vSpeed = std::max(8.0, self.vSpeed);
    self.knockBack = false;
    self.dead = true;
    SetHp(self, 0);
    self.flip = false;
    self.hasProjectile = false;
    PlaySoundAtGain(w, "snd_death", 0.05);
    PlaySoundAtGain(w, "snd_hurt1", 0.1);
    if (Cfg(w).choice.game == Mode::WolfBall) {
        // The volleyball mode counts the point.
        Call(Game::Of(w).upward.ballPlayerDies, self);
        return;
    }
    Call(Game::Of(w).upward.gameOver, w);
}

bool PlayerRewardedVideoReady(engine::World& w) { return AdsHasRewardedVideo(w); }

bool PlayerCanBeRevived(engine::World& w) {
    const Config& cfg = Cfg(w);
    const Globals& g = G(w);
    // The kill limit is exclusive: with reviveKills at 10, the eleventh kill is needed.
    // PlayerRevive sets wasRevived, which rules out a second revive while it stays set.
    return (PlayerRewardedVideoReady(w) || Release(w, "vistra")) && cfg.ads.reviveEnabled &&
           GameModeIs(w, Mode::Classic) &&
           !g.wasRevived && g.kills > cfg.ads.reviveKills;
}

void PlayerRevive(Player& self) {
    engine::World& w = self.world();
    Globals& g = G(w);
    MenuHideAll(w);
    g.wasRevived = true;
    g.killsSession = 0;
    if (self.dead) {
        // PlayerDies left hp at 0, so adding 5 gives exactly 5.
        ChangeHp(self, 5);
        self.dead = false;
        self.reallyDead = false;
        self.alarm[Player::kDamageAlarm] = 120;
        self.canBeDamaged = false;
        self.flash = true;
        // A fifth of the jump speed: 14 * 0.2 is 2.8 by default.
        self.vSpeed = self.jumpSpeed * 0.2;
        MakeBoom(w, self.x, self.y, 2, 2);
    }
    Call(Game::Of(w).upward.enemiesRevive, w);
    // The game-over screen goes whole: its menu, the kill counter and the statistics panel.
    for (GameOverMenu* m : w.all<GameOverMenu>()) m->destroy();
    for (GameOverScore* s : w.all<GameOverScore>()) s->destroy();
    for (StatsDisplay* s : w.all<StatsDisplay>()) s->destroy();
    // A touch player keeps the pause and exit buttons: without them the fight could not be left.
    for (MobileButton* b : w.all<MobileButton>())
        if (b->mid != "pause" && b->mid != "exit") b->destroy();
    // The fight runs again: Back pauses it, and its room end counts the kills since the revive.
    GameStateSet(w, GameState::Running);
    // The wave director resumes its own level's tick.
    Call(Game::Of(w).upward.directorResume, w, 180);
}

// Resets the fighter alone: unlike PlayerRevive it leaves menus, game state and the damage alarm
// as they are. In a room 720 high, y becomes 328.
void Respawn(Player& fighter, int health) {
    engine::World& w = fighter.world();
    fighter.y = w.roomHeight() / 2.0 - 32;
    fighter.dead = false;
    fighter.reallyDead = false;
    fighter.imageAngle = 0;
    fighter.imageIndex = pose::kStand;
    SetHp(fighter, health);
}

}  // namespace game
