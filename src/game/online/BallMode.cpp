/*
 * Runs the volleyball match from its saved settings to the winning point. Creating the match loads
 * the settings and builds the fighters, buttons and score board, then it waits until
 * StartWolfieBall serves the first balls. Points added one at a time pass through one helper,
 * which either ends the match or lets play go on; the `respawn` countdown then revives the dead
 * and serves again. `gameOver` is the latch the scoring, clean-up and restart paths share: while
 * it is set no point is added, and only a restart or a new start clears it.
 */
#include "game/online/BallMode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/input.h"
#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/effects.h"
#include "game/base/game.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/director/SpawnControl.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/Firework.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/fighter/input_translation.h"
#include "game/fighter/items.h"
#include "game/interface/menu_actions.h"
#include "game/interface/ui_common.h"
#include "game/online/Ball.h"
#include "game/online/BallButton.h"
#include "game/online/BallModeMenu.h"
#include "game/online/BallScore.h"
#include "game/online/ScoreLine.h"
#include "game/online/VolleyBallQuickMenu.h"
#include "game/progress/progress.h"
#include "game/progress/progress_files.h"
#include "game/progress/skins.h"
#include "game/services/services.h"

namespace game {

namespace {

constexpr const char* kSection = "ballmode";
constexpr const char* kKeys[] = {"ballGrav", "ballSize", "maxHits", "maxSpeed", "maxScore", "balls", "playerHp", "buttons"};

// A saved value in use, or the default with a log line; `ok` says what the match can play.
template <class T, class Ok>
T Checked(engine::World& w, const engine::IniFile& ini, const char* key, T def, Ok ok) {
    // An absent key is normal and gives the default silently; only a present but unusable value is
    // logged.
    if (!ini.keyExists(kSection, key)) return def;
    const double v = ini.readReal(kSection, key, static_cast<double>(def));
    // A whole-number setting far beyond any match would not fit its field.
    const bool fits = !std::is_integral_v<T> || std::abs(v) <= 1e9;
    // The tests run on the raw number before the cast, since casting a NaN or an oversized value
    // to int is undefined. A fraction is cut afterwards: `balls` of 1.5 lies within 1 to 2 and
    // becomes 1.
    if (std::isfinite(v) && fits && ok(v)) return static_cast<T>(v);
    Log(w, std::string("BALLMODE: ") + key + " " + ini.readString(kSection, key, "") + " unusable, default taken");
    return def;
}

bool Positive(double v) { return v > 0; }

// Turns a slot into the sign that `winner` uses: slot 0 gives -1, slot 1 gives 1.
int SideOfSlot(int slot) { return slot == 0 ? -1 : 1; }

}  // namespace

BallSettings BallSettingsRead(engine::World& w) {
    BallSettings d;
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return d;
    BallSettings s;
    s.ballGrav = Checked(w, ini, "ballGrav", d.ballGrav, [](double) { return true; });
    s.ballSize = Checked(w, ini, "ballSize", d.ballSize, Positive);
    s.maxHits = Checked(w, ini, "maxHits", d.maxHits, [](double) { return true; });
    s.maxSpeed = Checked(w, ini, "maxSpeed", d.maxSpeed, Positive);
    s.maxScore = Checked(w, ini, "maxScore", d.maxScore, Positive);
    s.balls = Checked(w, ini, "balls", d.balls, [](double v) { return v >= 1 && v <= 2; });
    s.playerHp = Checked(w, ini, "playerHp", d.playerHp, [](double v) { return v >= 1 && v <= 3; });
    s.buttons = Checked(w, ini, "buttons", d.buttons, [](double) { return true; });
    // Read only: nothing is written back until a setting changes.
    return s;
}

void BallSettingsSave(engine::World& w, const BallSettings& s) {
    engine::IniFile ini(w.files());
    // When the save cannot be opened the change lives only in the running match.
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    // Taken out first so that the eight always stand in their order.
    for (const char* key : kKeys) ini.removeKey(kSection, key);
    ini.writeReal(kSection, "ballGrav", s.ballGrav);
    ini.writeReal(kSection, "ballSize", s.ballSize);
    ini.writeReal(kSection, "maxHits", s.maxHits);
    ini.writeReal(kSection, "maxSpeed", s.maxSpeed);
    ini.writeReal(kSection, "maxScore", s.maxScore);
    ini.writeReal(kSection, "balls", s.balls);
    ini.writeReal(kSection, "playerHp", s.playerHp);
    ini.writeReal(kSection, "buttons", s.buttons);
    ProgressClose(w, ini, "BallSettingsSave");
}

// The values are matched to BallSettings by position, so this list must keep the order of its
// fields; two swapped int settings would still compile.
BallSettings BallMode::current() const {
    return {ballGrav, ballSize, maxHits, maxSpeed, maxScore, balls, playerHp, buttons};
}

// Copies the numbers only: fighters already in the room keep their health until SetHp or Respawn
// is called with the new `playerHp`.
void BallMode::apply(const BallSettings& s) {
    ballGrav = s.ballGrav;
    ballSize = s.ballSize;
    maxHits = s.maxHits;
    maxSpeed = s.maxSpeed;
    maxScore = s.maxScore;
    balls = s.balls;
    playerHp = s.playerHp;
    buttons = s.buttons;
}

BallMode* FindBallMode(engine::World& w) { return w.first<BallMode>(); }

// Null when no fighter holds the slot, so callers check before use.
Player* PlayerById(engine::World& w, int slot) {
    for (Player* p : w.all<Player>())
        if (p->ID == slot) return p;
    return nullptr;
}

int PlayerOtherIndex(int slot) { return slot == 0 ? 1 : 0; }

void BallMode::onCreate() {
    engine::World& w = world();
    depth = -102;
    // Must precede the fighters' creation below, which already uses `playerHp`.
    apply(BallSettingsRead(w));
    weapons = 2;
    spawnTime = 90;
    names = {"", ""};
    const Config& c = Cfg(w);
    // The fighters come before the buttons, because each button copies the handle stored in `p1`
    // or `p2`.
    BallModeCreatePlayer(*this, 0, c.choice.skins[0], playerHp);
    BallModeCreatePlayer(*this, 1, c.choice.skins[1], playerHp);
    serveTo = static_cast<int>(w.random().irandom(1));
    w.create<SpawnControl>(0, 0);
    w.create<BallScore>(0, 0);
    const double mid = w.roomWidth() / 2.0;
    const double gp = G(w).groundPos;
    BallButton& left = w.create<BallButton>(mid - 416, gp + 72);
    left.ID = 0;
    left.player = p1;
    b1 = left.handle();
    BallButton& right = w.create<BallButton>(mid + 416, gp + 72);
    right.ID = 1;
    right.player = p2;
    b2 = right.handle();
    if (c.choice.type != 2) {
        w.create<VolleyBallQuickMenu>(0, 0);
    } else {
        // Match type 2 has no quick menu and plays with the point rule whatever the save says;
        // only the running match is changed here, not the file.
        buttons = 0;
        w.create<ScoreLine>(mid, G(w).ground + 12);
    }
    p1score = p2score = 0;
    respawn = 0;
}

Player& BallModeCreatePlayer(BallMode& self, int slot, const std::string& outfit, int hp) {
    engine::World& w = self.world();
    const int d = slot == 0 ? 1 : -1;
    // The fighters stand 256 px either side of the centre, facing it. In a room 1280 wide, slot 0
    // gets 640 - 256 = 384 and slot 1 gets 640 + 256 = 896.
    Player& p = w.create<Player>(w.roomWidth() / 2.0 - 256 * d, w.roomHeight() / 2.0);
    PlayerSetup(p, slot);
    SkinSet(p, outfit);
    SetHp(p, hp);
    p.dir = d;
    (slot == 0 ? self.p1 : self.p2) = p.handle();
    return p;
}

bool BallModeServe(BallMode& self) {
    engine::World& w = self.world();
    Player* p = PlayerById(w, self.serveTo);
    if (!p) return false;
    // Where the fighter stands now decides, not the slot: the ball appears 96 px from it towards
    // the centre.
    const double x = p->x < w.roomWidth() / 2.0 ? p->x + 96 : p->x - 96;
    // Y grows downwards, so the larger value keeps the ball at least 96 px below the top of the
    // view.
    const double y = std::max(w.view().top() + 96, self.y - 32);
    w.create<Ball>(x, y);
    // The serve passes on only after a ball was made, so two balls served in one round go to
    // different slots.
    self.serveTo = PlayerOtherIndex(self.serveTo);
    return true;
}

void BallModeServeRound(BallMode& self) {
    engine::World& w = self.world();
    // Counting starts from the balls already present. A failed serve ends the loop, as `serveTo`
    // is unchanged and another try would look for the same absent fighter.
    for (int n = w.count<Ball>(); n < self.balls; ++n)
        if (!BallModeServe(self)) return;
}

void BallMode::onStep() {
    engine::World& w = world();
    // The body runs once, on the step that takes the countdown from 1 to 0; at 0 the first test
    // keeps it idle. A value of 90 therefore acts on the 90th step.
    if (respawn > 0 && --respawn == 0) {
        for (Player* p : w.all<Player>())
            if (p->dead) Respawn(*p, playerHp);
        // A ball still in play holds back the serve. In match type 2 only the deciding machine
        // serves.
        if (!w.exists(engine::TypeOf<Ball>()) && (Cfg(w).choice.type != 2 || isServer)) BallModeServeRound(*this);
    }
    // The key ends a running match at once with a winner drawn at random.
    if (w.input().keyPressed(kEndKey) && !gameOver)
        BallGameOver(*this, w.random().irandom(1) == 0 ? -1 : 1);
    // The outfit choice, before the match starts.
    if (!waiting || settings) return;
    for (Player* p : w.all<Player>()) {
        const int scheme = PlayerControls(w, p->ID);
        int step = 0;
        // Key 37 is asked first, so it wins when both are pressed in the same step.
        if (KeyPressTranslated(w, p, 37, scheme))
            step = -1;
        else if (KeyPressTranslated(w, p, 39, scheme))
            step = 1;
        if (step == 0) continue;
        const SkinRecord* r = SkinFindNext(w, p->skin, step);
        // When the search yields no record the outfit falls back to "default".
        const std::string next = r ? r->id : "default";
        p->skinPreview = SkinLoad(*p, next);
        SkinCheckLock(*p);
    }
}

void BallMode::onDrawGui() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::View& v = w.view();
    // Scales from world to screen units: a view 1280 wide on a 640 wide screen gives 0.5, so a
    // point 100 px inside the view is drawn at 50. A view of zero size uses 1 to avoid dividing by
    // zero.
    const double gx = v.w > 0 ? v.guiW / v.w : 1, gy = v.h > 0 ? v.guiH / v.h : 1;
    auto guiX = [&](double x) { return (x - v.x) * gx; };
    if (gameOver) {
        engine::TextStyle t = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Bottom);
        t.xscale = t.yscale = 0.5f;
        const std::string text = isServer ? std::string("PLAYER ") + (winner == -1 ? "1" : "2") + " WINS!"
                                          : std::string("Wait for server to restart");
        w.drawText(guiX(w.roomWidth() / 2.0), v.guiH - 16, text, t);
    }
    // A settings screen's rows take the lower left; the badges would cover them.
    if (settings) return;
    const int arrow = w.sprites().find("sprite_ball_arrow");
    for (Player* p : w.all<Player>()) {
        // The sign points away from the middle of the view, so each badge sits 100 px outside its
        // fighter and tilts to match.
        const int out = p->x > v.x + v.w / 2 ? 1 : -1;
        if (p->schemeSprite >= 0)
            r.drawSprite(p->schemeSprite, 0, guiX(p->x + 100 * out), v.guiH - 100, 1, 1, -5 * out, engine::kWhite, 0.8);
        // The arrows mark the outfit choice and vanish once the match starts; a negative index
        // means the sprite was not found.
        if (!waiting || arrow < 0) continue;
        const double ay = (p->gY - v.y) * gy;
        r.drawSprite(arrow, 0, guiX(p->x - 64), ay, -1, 1);
        r.drawSprite(arrow, 0, guiX(p->x + 64), ay, 1, 1);
    }
}

namespace {

// Returns true only when this point wins the match. False covers both an ordinary point and a
// refused one, so callers that care must also look at `gameOver`.
bool Score(BallMode& self, int slot) {
    if (self.gameOver) return false;
    engine::World& w = self.world();
    int& score = slot == 0 ? self.p1score : self.p2score;
    ++score;
    if (BallScore* board = w.first<BallScore>()) (slot == 0 ? board->p1bump : board->p2bump) = 0.3;
    const bool wins = score >= self.maxScore;
    if (wins) {
        BallGameOver(self, SideOfSlot(slot));
    } else {
        // After a point that does not win, DropProjectile is run for both sides, not just the
        // scorer.
        for (Player* p : w.all<Player>()) DropProjectile(*p, false);
    }
    return wins;
}

}  // namespace

bool BallScoreAdd(BallMode& self, Player* fighter) {
    if (self.gameOver || !fighter) return false;
    // Every ID other than 0 counts as slot 1.
    return Score(self, fighter->ID == 0 ? 0 : 1);
}

bool BallScoreAddToOther(BallMode& self, Player* fighter) {
    if (self.gameOver || !fighter) return false;
    return Score(self, fighter->ID == 0 ? 1 : 0);
}

// Unlike the adding functions it overwrites the score, and true means that it was set, not that
// the match was won.
bool BallScoreSet(BallMode& self, Player* fighter, int score) {
    engine::World& w = self.world();
    Log(w, "BALL SCORE SET : " + std::to_string(score));
    if (!fighter) return false;
    const int slot = fighter->ID == 0 ? 0 : 1;
    (slot == 0 ? self.p1score : self.p2score) = score;
    if (score >= self.maxScore) {
        BallGameOver(self, SideOfSlot(slot));
    } else {
        for (Player* p : w.all<Player>()) DropProjectile(*p, false);
    }
    return true;
}

void BallPointToOther(BallMode& self, Player* fighter) {
    // False from the call is ambiguous, so the fighter and `gameOver` are tested too. With
    // `maxScore` 3, going from 1 to 2 returns false and starts the 60 frames; going from 2 to 3
    // ends the match and starts none.
    if (!BallScoreAddToOther(self, fighter) && fighter && !self.gameOver) self.respawn = 60;
}

void BallGameOver(BallMode& self, int side) {
    // The first result stands: a later call cannot change the winner, replay the sounds or touch
    // the board.
    if (self.gameOver) return;
    engine::World& w = self.world();
    // The balls are removed directly here, without going through BallDestroy and its effects.
    for (Ball* b : w.all<Ball>()) b->destroy();
    self.gameOver = true;
    self.winner = side;
    if (BallScore* board = w.first<BallScore>()) {
        board->star = true;
        board->starScale = 2;
        board->winner = side;
    }
    PlaySoundAtGain(w, "snd_fanfar", 0.2);
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.2);
    // A quick menu that is already open is kept, so there is never a second one from here.
    if (!w.exists(engine::TypeOf<VolleyBallQuickMenu>())) w.create<VolleyBallQuickMenu>(0, 0);
}

void BallCleanUp(engine::World& w) {
    // Rockets already marked `destruct` are left out so they are not set off twice.
    for (Firework* f : w.all<Firework>())
        if (!f->destruct) RocketWolfDestroy(*f, *f);
    for (EnemyWolf* e : w.all<EnemyWolf>()) {
        e->dead = true;
        e->kb = true;
        e->knockBack = true;
        // The push goes against the wolf's facing: with `dir` 1 the angle is 5 and the speed -5,
        // while `vSpeed` -4 lifts it.
        e->kbAngle = e->dir * 5;
        e->vSpeed = -4;
        e->kbSpeed = -e->dir * 5;
    }
    for (Ball* b : w.all<Ball>())
        if (!b->destroyed()) BallDestroy(*b);
}

void BallPlayerDies(Player& self) {
    engine::World& w = self.world();
    BallMode* m = FindBallMode(w);
    if (!m) return;
    Player* other = PlayerById(w, PlayerOtherIndex(self.ID));
    // Only the first of two deaths in a rally scores: the second finds its killer dead.
    if (other && !other->dead) BallScoreAdd(*m, other);
    // Tested after scoring, because the point above may have just won the match. A second death in
    // the same rally adds no point but sets the countdown back to `spawnTime`.
    if (!m->gameOver) {
        CameraShake(w, 20);
        m->respawn = m->spawnTime;
        BallCleanUp(w);
    }
}

void BallRestart(BallMode& self) {
    engine::World& w = self.world();
    self.gameOver = false;
    // Old balls must go before the serve below; cleaning up later would pop the new ones as well.
    BallCleanUp(w);
    self.p1score = self.p2score = 0;
    if (self.isServer) BallModeServeRound(self);
    // All fighters are reset, including those still alive, so both begin with full `playerHp`.
    for (Player* p : w.all<Player>()) Respawn(*p, self.playerHp);
    if (BallScore* board = w.first<BallScore>()) {
        board->star = false;
        board->starScale = 0;
        board->winner = 0;
    }
    PlaySoundAtGain(w, ChoosePunchSound(w), 0.1);
}

void StartWolfieBall(engine::World& w) {
    BallMode* m = FindBallMode(w);
    PortalGameEvent(w, "wolfieBallStart");
    for (auto* menu : w.all<BallModeMenu>()) menu->destroy();
    for (auto* menu : w.all<VolleyBallQuickMenu>()) menu->destroy();
    if (!m) return;
    // `gameOver` has to be read before it is cleared below: a finished match is reset with its
    // scores, while a fresh one only needs its balls.
    if (m->gameOver)
        BallRestart(*m);
    else
        BallModeServeRound(*m);
    m->gameOver = m->waiting = m->settings = false;
    Config& c = Cfg(w);
    for (Player* p : w.all<Player>()) {
        // A fighter still showing a preview is put on "default" and the stored choice stays as it
        // was. Otherwise the outfit is kept in the choice, from which the next match dresses that
        // slot; the ID test guards the array index.
        if (p->skinPreview) {
            p->skinPreview = SkinLoad(*p, "default");
        } else if (p->ID == 0 || p->ID == 1) {
            c.choice.skins[static_cast<std::size_t>(p->ID)] = p->skin;
        }
    }
    // Match type 2 already made its line when the match was created, hence the check.
    if (!w.exists(engine::TypeOf<ScoreLine>())) w.create<ScoreLine>(w.roomWidth() / 2.0, G(w).ground + 12);
}

void OnlineFightHooks(engine::World& w) {
    Game::Upward& up = Game::Of(w).upward;
    up.ballModeCreate = [](engine::World& world, double x, double y) { world.create<BallMode>(x, y); };
    // The cast is unchecked, so this hook must only be called with a Character that is a Player.
    up.ballPlayerDies = [](Character& c) { BallPlayerDies(static_cast<Player&>(c)); };
}

}  // namespace game
