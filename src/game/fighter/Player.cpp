/*
 * Runs the pig fighter frame by frame: onBeginStep fires a queued action, onStep handles input,
 * poses and movement, onEndStep reports health, and onDraw picks a strip and advances its
 * animation. y grows downward while vSpeed counts upward, so the move subtracts the speed. The
 * pose in imageIndex ties these together: onStep sets it, onDraw chooses by it, and
 * PlayerResetStance restores it when the stance alarm runs out. Order matters within onStep: input
 * comes before the move, landing after it, and the held item is placed last.
 */
#include "game/fighter/Player.h"

#include <algorithm>
#include <cmath>

#include "game/fighter/ProjectileAxe.h"
#include "game/fighter/items.h"
#include "game/fighter/PogoStick.h"
#include "game/fighter/weapons.h"
#include "game/fighter/health.h"
#include "game/fighter/strikes.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/DustLine.h"
#include "game/fighter/input_translation.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/kinds.h"
#include "game/base/shadow_caster.h"
#include "game/base/sound.h"
#include "game/localisation/translation.h"
#include "game/interface/menus.h"

namespace game {

namespace {

int SpriteNamed(engine::World& w, const char* name) { return w.sprites().find(name); }

// A row of dust puffs heading right (a negative dist walks left).
struct DustRowArgs {
    double x, y;
    double minAngle, maxAngle;
    int times, count;
    double change;
    int delay;
    double dist, yChange;
    int system;
};

void MakeDustRow(engine::World& w, const DustRowArgs& a) {
    DustLine& d = w.create<DustLine>(a.x, a.y);
    d.minAngle = a.minAngle;
    d.maxAngle = a.maxAngle;
    d.times = a.times;
    d.partCount = a.count;
    // lround takes halves away from zero, so the jump's -0.5 becomes -1 where a plain cast would
    // give 0.
    d.partChange = static_cast<int>(std::lround(a.change));
    d.delay = a.delay;
    d.dist = a.dist;
    d.yChange = a.yChange;
    if (a.system >= 0) d.system = a.system;
}

double ViewTop(engine::World& w) {
    if (Camera* cam = FindCamera(w)) return cam->vTop;
    return w.view().y;
}

void LandingDustOf(Player& self) {
    engine::World& w = self.world();
    GameParticles* p = FindParticles(w);
    if (!p) return;
    const double ground = G(w).ground;
    if (engine::ParticleType* t = p->manager.type(p->dust)) t->setDirection(0, 180, 0, 0);
    p->manager.create(p->psBack, self.x, ground - 8, p->dust, 8);
    MakeDustRow(w, {self.x + 16, ground + 8, 0, 90, 2, 6, -2, 1, 24, 0, p->ps});
    MakeDustRow(w, {self.x - 16, ground + 8, 90, 180, 2, 6, -2, 1, -24, 0, p->ps});
}

std::optional<ShadowSpot> PlayerShadow(engine::Instance& inst) {
    auto& p = static_cast<Player&>(inst);
    ShadowInput in;
    in.x = p.x;
    in.y = p.y;
    in.dir = p.dir;
    in.frame = p.pose();
    in.line = p.gY;
    in.ground = G(p.world()).ground;
    in.scale = p.scale;
    in.dead = p.dead;
    in.ducking = p.duck;
    return ShadowOf(ShadowKind::Fighter, in);
}

}  // namespace

// midAir holds from PlayerJump until landing, so a jump counts before the pig has moved; the
// height test also catches a rise that began without one.
bool Player::inAir() const { return midAir || y < G(world()).groundPos; }

void Player::onCreate() {
    Character::onCreate();
    engine::World& w = world();
    depth = -10;
    maxHp = hp = 10;
    if (Cfg(w).choice.mode == Mode::OneHp) {
        maxHp = hp = 1;
        if (w.room() == RoomIndex(Room::Game)) ShowMessage(w, _s(w, "info_1hp"));
    }
    dir = -1;
    strikeDir = -1;
    gY = G(w).groundPos;
    schemeSprite = SpriteNamed(w, "sprite_controls_arrows");
    skinMain = SpriteNamed(w, "sprite_pig");
    skinIdleStand = SpriteNamed(w, "sprite_pig_idle");
    skinTaunt = SpriteNamed(w, "sprite_pig_taunt");
    skinIdleDuck = SpriteNamed(w, "sprite_pig_duck");
    skinDead = SpriteNamed(w, "sprite_pig_dead");
    sprite = skinMain;
    imageIndex = pose::kStand;
    imageSpeed = 0;
    w.onCollision<Player, ProjectileAxe>(&PlayerTouchesItem);
    ShadowCasterAdd<Player>(w, PlayerShadow);
    SetHp(*this, hp);
}

void Player::onBeginStep() {
    engine::World& w = world();
    if (Cfg(w).choice.game == Mode::WolfBall)
        mask = SpriteNamed(w, duck ? "sprite_pig_mask_duck" : "sprite_pig_mask_standing");
    if (actIn > 0) {
        --actIn;
        if (actIn == 0) {
            // The action and its argument are copied out before the queue is cleared, and the
            // queue is cleared before the call, so an action that queues another does not lose it.
            PlayerAction action = actNext;
            const double arg = actArgs[0];
            PlayerClearActionQueue(*this);
            if (action) action(*this, arg);
        }
    }
}

void Player::onStep() {
    engine::World& w = world();
    Globals& g = G(w);
    ++step;
    if (dead) {
        // The body rights itself as it falls.
        if (imageAngle > 0) imageAngle = std::max(0.0, imageAngle - 4);
        if (imageAngle < 0) imageAngle = std::min(0.0, imageAngle + 4);
    }

    if (step > kInputDelay && !dead && controllable) PlayerProcessInputs(*this);
    if (flip) {
        // Counting down before the test makes a flipStep of 3 give two striking turns, at 2 and 1;
        // the third step sets the pig upright.
        --flipStep;
        if (flipStep > 0) {
            PlayerDoStrike(*this, dir, -1);
            imageIndex = pose::kFlip;
            imageAngle += flipAngle * dir;
        } else {
            flip = false;
            imageAngle = 0;
        }
    }
    if (hasProjectile && !inAir() && !duck) {
        const int f = pose();
        if (f != 3 && f != pose::kSlamLand && f != pose::kHoldRat && f != pose::kSwingLevel) imageIndex = pose::kHold;
    }

    // Air animation: the main strip stands still (speed 0), so the pose is advanced here.
    if (inAir() && alarm[kStanceAlarm] < 0 && !dead) {
        // The stance alarm is not running here, so a pose it holds is never overwritten; a slam
        // keeps its own pose.
        if (!slam) {
            // Rising loops over 6-7.8, falling over 8-9.8.
            const double lo = vSpeed > 0 ? 6 : 8;
            if (vSpeed != 0) {
                // An index outside the current range restarts it: at the top of a jump 7.5 is
                // below 8, so it snaps to 8 and then gains 0.15.
                if (imageIndex < lo || imageIndex > lo + 1.8) imageIndex = lo;
                imageIndex += 0.15;
            }
        }
    }
    imageSpeed = 0;

    // Hold counters (the taunt reads them); touch editions have no keys to hold.
    if (!TouchBuild(w)) {
        for (int key = 37; key <= 40; ++key) {
            if (KeyReleaseTranslate(w, this, key)) {
                holdingOf(key) = false;
                releasedOf(key) = true;
            }
            if (KeyCheckTranslated(w, this, key) && holdingOf(key)) ++holdOf(key);
        }
    }

    if (hookedEnemy) {
        if (imageIndex < pose::kHoldRat) imageIndex = pose::kHoldRat;
    }

    if (dir != 0) {
        imageYscale = scale;
        imageXscale = dir * scale;
    }

    // Physics (vSpeed counts upward).
    if (slam) vSpeed -= grav;  // a slam falls at double gravity
    // Above the top of the view the speed is forced to -10, so the next line already moves the pig
    // 10 down.
    if (y < ViewTop(w)) vSpeed = -10;
    y -= vSpeed;
    if (knockBack) {
        imageAngle += rotSpeed * rotDir;
        imageIndex = pose::kDuck;
    }
    // A jump pressed just before landing counts as a ground jump.
    if (vSpeed < -8 && y > g.groundPos - 24) {
        canJump = true;
        secondJumpUsed = false;
    }

    // The move comes first, so a new upward speed survives: at 16, a pig that stood on the ground
    // is already 16 above it here and does not land. A dead pig skips this branch and falls on
    // through.
    if (y >= g.groundPos && !dead) {
        if (knockBack) {
            knockBack = false;
            imageAngle = 0;
            duck = true;
            imageIndex = pose::kDuck;
        }
        y = g.groundPos;
        canJump = true;
        secondJumpUsed = false;
        if (slam) {
            duck = true;
            PlayerDoStrike(*this, dir, 1);
            slam = false;
            if (vSpeed < -5) {
                PlaySoundAtGain(w, "snd_land", 0.3);
                CameraShake(w, 15);
            }
        } else if (vSpeed < -5 && !w.mixer().isPlaying("snd_land")) {
            PlaySoundAtGain(w, "snd_land", 0.2);
        }
        if (midAir) {
            alarm[kStanceAlarm] = 5;
            midAir = false;
            if (!IsWeb(w) && showLandingDust) LandingDustOf(*this);
        }
        // Cleared last, since the landing sounds and the shake compare the fall speed with -5.
        // Gravity is not applied in this branch, so a standing pig rests at zero.
        vSpeed = 0;
    } else if (dead && y >= g.groundPos + 32) {
        // The body passes the ground line and rests 32 below it; reallyDead is set only then, so
        // dead alone can mean it is still falling.
        y = g.groundPos + 32;
        vSpeed = 0;
        reallyDead = true;
    } else {
        vSpeed -= grav;
    }

    // The item may have been destroyed since the last step; a stale handle would leave the hand
    // counting as full.
    if (projectile && !w.exists(projectile)) {
        projectile = engine::noone;
        hasProjectile = false;
    }
    // An item still named as held while the hand counts as empty is let go.
    if (!hasProjectile && projectile) {
        if (auto* item = w.get<Item>(projectile)) ItemFallFromHand(*item);
        projectile = engine::noone;
    }
    FixProjectilePosition(*this);
}

void Player::onEndStep() {
    // Not every room with a pig has a HUD (time attack, volleyball, the title's previews).
    Call(Game::Of(world()).upward.hudHealth, world(), hp, maxHp);
}

void Player::onAlarm(int index) {
    engine::World& w = world();
    if (index == kStanceAlarm) {
        PlayerResetStance(*this);
    } else if (index == kDamageAlarm) {
        canBeDamaged = true;
        // The blink must not outlive the invulnerability.
        flash = false;
        flashDur = 0;
    } else if (index == kRestartAlarm) {
        if (IsDevMode(w)) w.gotoRoom(0);
    }
}

void Player::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    if (!canBeDamaged) {
        if (++flashDur >= 8) {
            flash = !flash;
            flashDur = 0;
        }
    }
    const engine::Color tint = flash ? engine::Rgb(kFlashColour) : engine::kWhite;
    const int frame = pose();
    auto drawStrip = [&](int spr, double index) {
        r.drawSprite(spr, static_cast<int>(std::floor(index)), x, y, imageXscale, imageYscale, imageAngle, tint,
                     imageAlpha);
    };

    if (IsDevMode(w) && controllable && w.input().keyPressed(' ') && !taunt) {
        taunt = true;
        fakeImageIndex = 0;
        tauntTimes = 0;
    }

    if (dead && skinDead >= 0) {
        drawStrip(skinDead, fakeImageIndex);
        fakeImageIndex += 0.05;
    } else if (frame == pose::kDuck && skinIdleDuck >= 0) {
        // The idle, duck, taunt and death strips share fakeImageIndex, so entering this pose
        // restarts it; otherwise the strip would begin wherever the last one stopped. At 0.06 a
        // draw, a frame lasts about 17 draws.
        if (lastImageIndex != pose::kDuck) fakeImageIndex = 0;
        drawStrip(skinIdleDuck, fakeImageIndex);
        fakeImageIndex += 0.06;
        lastImageIndex = frame;
    } else if (frame == pose::kStand && skinIdleStand >= 0) {
        if (lastImageIndex != pose::kStand) fakeImageIndex = 0;
        lastImageIndex = frame;
        // A taunt: the facing direction's key let go after being held more than half a second.
        const int facingKey = dir == 1 ? 39 : 37;
        if (!taunt && releasedOf(facingKey) && holdOf(facingKey) > 30) {
            taunt = true;
            fakeImageIndex = 0;
            tauntTimes = 0;
            // releasedOf is not cleared here, so the zeroed count is what stops the same release
            // from starting another taunt.
            holdOf(facingKey) = 0;
        }
        if (taunt && skinTaunt >= 0) {
            // The last pass leaves the index at 0, which fails the 0.5 test; the next draw carries
            // it on from 0.6, and the one after ends the taunt.
            if (tauntTimes > tauntRepeat && fakeImageIndex > 0.5) {
                taunt = false;
                fakeImageIndex = 0;
            } else {
                if (fakeImageIndex == 0) fakeImageIndex = 0.6;
                fakeImageIndex += tauntSpeed;
                if (fakeImageIndex >= tauntSpriteCount - tauntSpeed) {
                    ++tauntTimes;
                    // With tauntRepeat at 1, the first pass makes tauntTimes 1 and restarts at
                    // frame 1, skipping the opening frame; the second makes it 2 and returns to 0.
                    fakeImageIndex = tauntTimes > tauntRepeat ? 0 : 1;
                }
            }
        }
        if (taunt && skinTaunt >= 0) {
            drawStrip(skinTaunt, fakeImageIndex);
        } else {
            drawStrip(skinIdleStand, fakeImageIndex);
            fakeImageIndex += 0.06;
        }
    } else {
        drawStrip(skinMain, frame);
        // A pose from the main strip breaks off a taunt, so it does not resume when the pig stands
        // again.
        taunt = false;
        lastImageIndex = frame;
    }

    if (skinPreview) {
        const int lock = SpriteNamed(w, "sprite_lock");
        if (lock >= 0) r.drawSprite(lock, 0, x, y + 16 + Cfg(w).ticker.sin01 * 5, scale, scale, -10);
    }
}

// --- operations ---

void PlayerSetup(Player& self, int slot) {
    Config& cfg = Cfg(self.world());
    self.ID = slot;
    if (slot >= 0 && slot < static_cast<int>(cfg.choice.schemes.size())) {
        self.scheme = cfg.choice.schemes[static_cast<std::size_t>(slot)];
        self.skin = cfg.choice.skins[static_cast<std::size_t>(slot)];
    }
    PlayerUpdateSchemeSprite(self);
    // A locked outfit leaves the pig's own strips.
    if (!SkinIsLocked(self.world(), self.skin)) SkinSet(self, self.skin);
}

void PlayerUpdateSchemeSprite(Player& self) {
    engine::World& w = self.world();
    const char* name = nullptr;
    switch (self.scheme) {
        case SchemeArrows: name = "sprite_controls_arrows"; break;
        case SchemeWasd: name = "sprite_controls_wasd"; break;
        case SchemeNumpad: name = "sprite_controls_numpad"; break;
        default: return;
    }
    const int spr = SpriteNamed(w, name);
    if (spr >= 0) self.schemeSprite = spr;
}

void PlayerJump(Player& self, double speed) {
    engine::World& w = self.world();
    HoldReset(self, 38);
    self.vSpeed = speed;
    // Enemy strikes and vehicles also launch the pig through here, which spends the jump;
    // PlayerTouchesVehicle gives it back after the call.
    self.canJump = false;
    self.midAir = true;
    self.duck = false;
    self.lastPlayerAction = 0;
    // Dust rises only from a jump less than 24 above the ground position; a bounce higher up makes
    // none.
    if (!IsWeb(w) && self.y > G(w).groundPos - 24) {
        GameParticles* p = FindParticles(w);
        const int system = p ? p->ps : -1;
        const double ground = G(w).ground;
        MakeDustRow(w, {self.x + 20, ground + 6, 0, 100, 3, 2, -0.5, 1, -12, -26, system});
        MakeDustRow(w, {self.x - 20, ground + 4, 80, 180, 2, 2, -0.5, 1, 12, -24, system});
    }
}

void PlayerResetStance(Player& self) {
    if (self.changeDir) {
        self.dir = self.strikeDir;
        self.changeDir = false;
    }
    if (self.duck) {
        self.imageIndex = pose::kDuck;
        return;
    }
    // In the air no pose is set: once the stance alarm has run out, onStep's air animation takes
    // over again.
    if (!self.inAir()) {
        if (self.hasProjectile) {
            // The swing ends with the stance, so trails go too; one left behind could still hit
            // enemies through TrailTouchesEnemy.
            for (PogoStickTrail* trail : self.world().all<PogoStickTrail>()) trail->destroy();
            self.imageIndex = pose::kHold;
        } else {
            self.imageIndex = pose::kStand;
        }
    }
    self.imageSpeed = 0;
}

}  // namespace game
