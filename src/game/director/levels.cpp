/*
 * Builds the table of levels to choose from and turns a chosen level into camera settings, ground
 * lines and room props. LevelsInit fills Config's list through LevelCreate. LevelSet notes the
 * shown level in levelSoft and computes the ground lines, then LookApply copies a row of
 * kLevelLooks into the Camera if there is one. Without save, choice.level stays as it was, and
 * that is what CurrentLevel reads. LevelPropsPlace and LevelArt each hold their own list of props,
 * so a new prop has to go into both.
 */
#include "game/director/levels.h"

#include <string>
#include <vector>

#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/director/Branch.h"
#include "game/director/LampPost.h"
#include "game/base/Platform.h"
#include "game/director/fight_links.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"

namespace game {

namespace {

// How each level looks. Offsets are before the level lift.
struct LevelLook {
    Level id;
    std::string_view backdrop, strip, fill;  // fill empty: none
    double bgOffset;
    double fgOffset;
    double depthFix;      // dropped items and dead enemies
    bool deck;            // the ship: its drop line and strip top follow the view's bottom
    double fgPush;        // -1: left as it is
    double fgPushTouch;
    enum class Drop { None, Leaves, Water } drop;
    std::string_view dustSprite;  // empty: left as it is
};

constexpr LevelLook kLevelLooks[] = {
    {Level::Forest, "bg_forest_bg", "bg_forest_fg", "", -128, -10, -1, false, 84, 84, LevelLook::Drop::Leaves,
     "sprite_particle_dust"},
    {Level::City, "bg_city_bg", "bg_city_fg", "", -128, 0, -1, false, 64, 84, LevelLook::Drop::None,
     "sprite_particle_dust_city"},
    {Level::PirateShip, "bg_pirates_bg", "bg_pirates_railing", "bg_pirates_fill", 64, 500, -9999, true, -1, -1,
     LevelLook::Drop::Water, ""},
};

const LevelLook& LookOf(Level id) {
    for (const LevelLook& look : kLevelLooks)
        if (look.id == id) return look;
    // A level without a row gets the look of the first one, Forest.
    return kLevelLooks[0];
}

void LookApply(engine::World& w, Camera* cam, Level id);

}  // namespace

void LevelsInit(engine::World& w) {
    // Emptied first, so that a second call does not double the rows. Pointers and references into
    // the old rows end here.
    Cfg(w).choice.levelList.clear();
    LevelCreate(w, Level::Forest, "Forest", 0);
    LevelCreate(w, Level::City, "City", 1);
    if (Release(w, "steam"))
        LevelCreate(w, Level::PirateShip, "Pirate Ship", 2, StatsLock(LevelStatKey(Level::City, "kills"), 100, 1));
    else if (Release(w, "vistra") || IsMobileNative(w))
        LevelCreate(w, Level::PirateShip, "Pirate Ship", 2);
}

LevelRecord& LevelCreate(engine::World& w, Level id, std::string_view title, int icon, std::optional<ContentLock> lock) {
    LevelRecord& l = Cfg(w).choice.levelList.emplace_back();
    l.level = id;
    l.id = std::string(KindText(id));
    l.title = std::string(title);
    l.icon = icon;
    // The flag and the access text both follow from whether a lock was passed, so a row without
    // one is free.
    l.locked = lock.has_value();
    l.access = lock ? "unlockable" : "free";
    l.lock = std::move(lock);
    return l;
}

const LevelRecord* LevelById(engine::World& w, std::string_view id) {
    for (const LevelRecord& l : Cfg(w).choice.levelList)
        if (l.id == id) return &l;
    return nullptr;
}

Level CurrentLevel(engine::World& w) { return Cfg(w).choice.level; }
bool CurrentLevel(engine::World& w, Level id) { return Cfg(w).choice.level == id; }

void LevelSet(engine::World& w, Level id, bool save) {
    Log(w, "LEVEL SET: " + std::string(KindText(id)) + " Save: " + (save ? "true" : "false"));
    Cfg(w).choice.levelSoft = id;
    // The ground lines first: the drop line below reads them, and must not depend on
    // whether a level was set before.
    Globals& g = G(w);
    Camera* cam = FindCamera(w);
    // With no camera the lift is taken as -64. In a room 1000 high that puts groundPos at 680 and
    // ground at 744.
    const double lift = cam ? cam->levelLift : -64;
    g.groundPos = w.roomHeight() - 256 + lift;
    g.ground = g.groundPos + 64;
    if (cam) LookApply(w, cam, id);

    if (save) {
        Config& c = Cfg(w);
        // Set before the scores are refreshed, since BestScoresUpdate builds its keys from this
        // field.
        c.choice.level = id;
        IniSaveData(w);
        const StatsManager* stats = w.first<StatsManager>();
        // The score is read from the ini unless this is Steam and a StatsManager reports its stats
        // as loaded.
        if (!Steam(w) || !stats || !stats->statsLoaded) BestScoreFromIni(w, BestScoreKey(w));
        BestScoresUpdate(w);
    }
    // The board is asked for only in the Start room, and only once the stats are loaded.
    if (w.room() == RoomIndex(Room::Start) && ReleaseIs(w, "steam"))
        if (const StatsManager* stats = w.first<StatsManager>(); stats && stats->statsLoaded)
            ShowLeaderboard(w, LeaderboardCurrent(w));
}

namespace {

void LookApply(engine::World& w, Camera* camera, Level id) {
    Camera* cam = camera;
    const Globals& g = G(w);
    const LevelLook& look = LookOf(id);
    const engine::Sprites& sprites = w.sprites();
    // Takes the id of the row, not the one asked for, so the camera names the look it really shows
    // after a fallback.
    cam->ID = look.id;
    // A default for levels without a deck; the deck branch below replaces it.
    cam->foregroundDropPos = g.ground + 128;
    cam->itemDropDepthFix = cam->enemyDeathDepthFix = look.depthFix;
    cam->bgOffset = look.bgOffset + cam->levelLift;
    cam->bg = sprites.find(std::string(look.backdrop));
    cam->bgFg = sprites.find(std::string(look.strip));
    cam->bgFill = look.fill.empty() ? -1 : sprites.find(std::string(look.fill));
    cam->fgOffset = look.fgOffset;
    // Read once per call: the deck's lines keep this value until the look is applied again.
    const double viewBottom = w.view().bottom();
    if (look.deck) {
        cam->foregroundDropPos = viewBottom + 12;
        cam->foregroundTop = viewBottom;
    } else {
        // Back to the camera's own strip top once the ship has moved it.
        cam->foregroundTop = w.roomHeight() - cam->foregroundHeight;
    }
    // A negative push keeps the camera's present value, so the ship inherits the push of the level
    // shown before it.
    if (look.fgPush >= 0) cam->fgPush = Mobile(w) ? look.fgPushTouch : look.fgPush;
    const engine::SpriteInfo* bg = sprites.info(cam->bg);
    cam->bgHeight = bg ? bg->height : 0;
    // What drips from the strip, and the dust the level kicks up.
    cam->foregroundDrop = -1;
    if (GameParticles* p = FindParticles(w)) {
        if (look.drop == LevelLook::Drop::Leaves) cam->foregroundDrop = p->leaves;
        if (look.drop == LevelLook::Drop::Water) cam->foregroundDrop = p->waterDrops;
        // The dust type is shared and changed in place. The ship names no sprite, so it keeps the
        // dust of the level before.
        if (!look.dustSprite.empty())
            if (engine::ParticleType* dust = p->manager.type(p->dust))
                dust->sprite = sprites.find(std::string(look.dustSprite));
    }
}

}  // namespace

void LevelPropsPlace(engine::World& w, Level id) {
    // Uses the same fallback as LevelSet, which keeps the props in line with the ground.
    const double lift = FindCamera(w) ? FindCamera(w)->levelLift : -64;
    switch (id) {
        case Level::Forest:
            w.create<Branch>(62, 190 + lift);
            break;
        case Level::City: {
            w.create<LampPost>(164, 450 + lift);
            LampPost& right = w.create<LampPost>(w.roomWidth() - 164, 450 + lift);
            // The second post is the mirror image of the first, so its direction and its sprite
            // are both turned.
            right.dir = -1;
            right.imageXscale = -1;
            right.hookDir = 100;
            break;
        }
        case Level::PirateShip: {
            Platform& deck = w.create<Platform>(-32, 290 + lift);
            deck.imageXscale = 2;
            w.create<ShipPole>(w.roomWidth() * 0.7, 440 + lift);
            break;
        }
    }
}

std::vector<std::string> LevelArt(Level id) {
    const LevelLook& look = LookOf(id);
    std::vector<std::string> out{std::string(look.backdrop), std::string(look.strip)};
    if (!look.fill.empty()) out.emplace_back(look.fill);
    // The props stand there from the fight's first frame too.
    switch (look.id) {
        case Level::Forest: out.emplace_back("sprite_branch"); break;
        case Level::City: out.emplace_back("sprite_lamp_post"); break;
        case Level::PirateShip:
            out.emplace_back("sprite_ship_platform");
            out.emplace_back("sprite_ship_pole");
            break;
    }
    return out;
}

}  // namespace game
