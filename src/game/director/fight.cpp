#include "game/director/fight.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/director/SpawnControl.h"
#include "game/director/fight_links.h"
#include "game/services/portal.h"
#include "game/director/levels.h"
#include "game/director/offers.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/fighter/items.h"
#include "game/base/game.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/progress/achievements.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/effects.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

namespace {

double StartX(engine::World& w) {
    GameControl* gc = FindGameControl(w);
    return gc ? gc->x : 0;
}
double StartY(engine::World& w) {
    GameControl* gc = FindGameControl(w);
    return gc ? gc->y : 0;
}

// The fighter of a fight, at the room's middle on the ground line.
Player& FighterCreate(engine::World& w) {
    Player& p = w.create<Player>(w.roomWidth() / 2.0, G(w).groundPos);
    PlayerSetup(p, 0);
    return p;
}

// A life is folded once: a second game over in it (a riderless wrecking ball after the
// hundred-enemy win) adds nothing and opens nothing; one after a revive folds the new life.
// False when this life was folded already.
bool LifeFoldTaken(engine::World& w) {
    FightStats* stats = w.first<FightStats>();
    if (!stats) return true;
    const Globals& g = G(w);
    const bool newLife = stats->folds == 0 || (g.wasRevived && !stats->foldedRevived);
    if (!newLife) return false;
    ++stats->folds;
    stats->foldedRevived = g.wasRevived;
    return true;
}

// The end of a life's run, once: the clocks stop first (so the best time saved is the time
// shown), then the death when there is one, the best score, the kills and the store's stats.
void FoldRun(engine::World& w, bool dead) {
    Globals& g = G(w);
    for (Timer* t : w.all<Timer>()) TimerStop(*t);
    if (dead) {
        RunStatsRecordDeath(w);
        g.totalDeaths = engine::SaturatingAdd(g.totalDeaths, 1);
    }
    SaveBestScoreStat(w);
    g.totalKills = engine::SaturatingAdd(g.totalKills, g.killsSession);
    SaveSteamStats(w, dead);
}

// A running fight left from its pause keeps its run: the statistics fold, the best score and
// the kills, as a game over saves them, but no death.
void FightLeave(engine::World& w) {
    if (!GameStateIs(w, GameState::Running) || !LifeFoldTaken(w)) return;
    LogScope scope(Game::Of(w).trace, "FightLeave");
    GameStateSet(w, GameState::Over);
    FoldRun(w, false);
    IniSaveData(w);
    Log(w, "FightLeave: the run is saved");
}

}  // namespace

void DirectorMenuActions(MenuActions& a) {
    a.gameRoomShow = &GameRoomShow;
    a.interfaceClear = &InterfaceClear;
    a.levelShow = [](engine::World& w, Level id) { LevelSet(w, id); };
    a.levelSet = [](engine::World& w, Level id) { LevelSet(w, id, true); };
    a.fightLeave = &FightLeave;
    a.tutorialTargetSet = [](engine::World& w) {
        // Asked from the pause screen, while the fight's director is suspended.
        const SpawnControl* director = w.firstAny<SpawnControl>();
        return director ? director->targetSet : 0;
    };
    a.equipItem = [](engine::World& w, std::string_view id) {
        const ItemRecord* record = ItemGetById(w, std::string(id));
        for (Player* p : w.all<Player>()) PlayerEquipItem(*p, record);
    };
    a.bestScoresUpdate = &BestScoresUpdate;
    a.hudDrawHealth = [](engine::World& w, bool on) {
        if (GameUI* ui = w.firstAny<GameUI>()) ui->drawHealth = on;
    };
}

void DirectorFightHooks(Game& g) {
    auto& up = g.upward;
    up.addKill = &AddKill;
    up.comboAddHit = &ComboAddHit;
    up.resetCombo = &ResetCombo;
    up.gameOver = &GameOver;
    up.timerAdd = &TimerAdd;
    up.hudHealth = [](engine::World& w, int hp, int maxHp) {
        // Not every room with a pig has a HUD (time attack, volleyball, the title's previews).
        if (GameUI* ui = w.first<GameUI>()) {
            ui->maxHp = maxHp;
            ui->hp = hp;
        }
    };
    up.hudHurt = [](engine::World& w) {
        if (GameUI* ui = w.first<GameUI>()) ui->alarm[GameUI::kHealthAlarm] = 1;
    };
    up.directorResume = &SpawnControlResume;
    up.wreckingKnocked = [](engine::World& w) {
        SpawnControl* sc = w.first<SpawnControl>();
        return sc ? ++sc->wreckingKnocks : 0;
    };
    up.spawn = &Spawn;
}

Level LevelUsable(engine::World& w, Level level) {
    for (const LevelRecord& r : Cfg(w).choice.levelList)
        if (r.level == level) return r.locked ? Level::Forest : level;
    // A table not built yet (a bare test world) takes the level as it stands.
    return Cfg(w).choice.levelList.empty() ? level : Level::Forest;
}

void GameRoomShow(engine::World& w, Mode mode, int type) {
    Config& c = Cfg(w);
    c.choice.mode = mode;
    c.choice.type = type;
    Log(w, "Game Room Show " + std::string(KindText(mode)) + " " + std::to_string(type));
    if (mode == Mode::WolfBall) {
        w.gotoRoom(RoomIndex(Room::VolleyBall));
        return;
    }
    // The web portal's page may take over and start the mode itself later.
    if (ShowVistraPopup(w, mode)) return;
    w.gotoRoom(RoomIndex(Room::Game));
}

void GameStart(engine::World& w, Mode mode) {
    Config& c = Cfg(w);
    Globals& g = G(w);
    c.choice.mode = mode;
    const double x = StartX(w), y = StartY(w);
    w.create<Shadows>(x, y);
    w.create<Decals>(x, y);
    w.create<FightStats>(x, y);
    g.wasRevived = false;
    g.kills = 0;
    g.killsSession = 0;
    g.spawns = 0;
    if (GameControl* gc = FindGameControl(w)) gc->spawns = 0;
    PlaySoundAtGain(w, "snd_gamestart", 0.15);
    GameStateSet(w, GameState::Running);
    engine::Random& r = w.random();
    switch (mode) {
        case Mode::Classic:
        case Mode::OneHp: {
            c.rules.saveTimeScore = false;
            // The level the director, the kinds and the best-score key read: the saved one,
            // not the Forest the title room showed.
            c.choice.level = LevelUsable(w, c.choice.level);
            LevelSet(w, c.choice.level);
            Player& p = FighterCreate(w);
            Chat(w, p, _s(w, r.choose({"chat_taunt_1", "chat_taunt_2", "chat_taunt_3"})), 96);
            if (c.choice.level == Level::Forest && !IsMobileWeb(w)) w.create<ControlsBanner>(x, y);
            w.create<GameUI>(x, y);
            w.create<SpawnControl>(x, y);
            BestScoreFromIni(w, BestScoreKey(w));
            if (!c.rules.showTutorial) {
                TutorialThumbCreate(w, "tap", 1, 0, 1);
                TutorialThumbCreate(w, "tap", -1, 0, 1);
            }
            AnalyticsProgressionStart(w, mode, c.choice.level);
            break;
        }
        case Mode::PigVs100Beta: {
            LevelSet(w, Level::City);
            w.create<GameUI>(x, y);
            c.rules.saveTimeScore = true;
            FighterCreate(w);
            CreateSpawnList(w.create<Spawner>(x, y), mode);
            break;
        }
        case Mode::TimeAttack: {
            c.rules.saveTimeScore = true;
            FighterCreate(w);
            CreateSpawnList(w.create<Spawner>(x, y), mode);
            break;
        }
        case Mode::WolfBall: {
            c.rules.saveTimeScore = false;
            if (c.choice.level == Level::PirateShip) LevelSet(w, Level::City);
            c.choice.game = Mode::WolfBall;
            Call(Game::Of(w).upward.ballModeCreate, w, x, y);
            if (c.choice.type == 2) {
                MpControl& mp = w.create<MpControl>(x, y);
                mp.mode = "client";
                mp.type = "steam";
                mp.info = "JOINING THE GAME";
                SteamJoinGame(mp);
            }
            break;
        }
    }
}

void AddKill(engine::World& w) {
    const Player* p = w.first<Player>();
    if (!p || p->dead) return;
    Globals& g = G(w);
    g.kills = engine::SaturatingAdd(g.kills, 1);
    g.killsSession = engine::SaturatingAdd(g.killsSession, 1);
    if (GameUI* ui = w.first<GameUI>()) ui->wolfScale = 1.3;
}

const std::vector<std::string_view>& TipKeysForKills(int kills) {
    static const std::vector<std::string_view> rows[] = {
        {"tip_score_200", "tip_one_more_time", "tip_more_kills"},
        {"tip_one_more_time", "tip_more_kills", "tip_score_100"},
        {"tip_score_50", "tip_one_more_time", "tip_more_kills"},
        {"tip_medium_1", "tip_medium_2", "tip_medium_3"},
        {"tip_easy_1", "tip_easy_2", "tip_easy_3", "tip_easy_4"},
    };
    if (kills >= 200) return rows[0];
    if (kills >= 100) return rows[1];
    if (kills > 50) return rows[2];
    if (kills > 10) return rows[3];
    // A negative count (a broken counter) still gets a tip: the late draw shows one.
    return rows[4];
}

std::string ChooseTipFromKills(engine::World& w, int kills) {
    const std::vector<std::string_view>& row = TipKeysForKills(kills);
    return _s(w, row[static_cast<std::size_t>(w.random().irandom(static_cast<long long>(row.size()) - 1))]);
}

void GameOver(engine::World& w) {
    Globals& g = G(w);
    const Player* p = w.first<Player>();
    const bool dead = p && p->dead;
    for (Branch* b : w.all<Branch>()) b->forceDraw = true;
    for (ControlsBanner* b : w.all<ControlsBanner>()) b->hide = true;
    for (TutorialThumb* t : w.all<TutorialThumb>()) t->destroy();
    // The camera eases back to its plain zoom.
    if (Camera* cam = FindCamera(w)) cam->zoomTarget = 1;
    if (GameControl* gc = FindGameControl(w)) gc->tip = ChooseTipFromKills(w, g.kills);
    GameStateSet(w, GameState::Over);
    if (!LifeFoldTaken(w)) {
        Log(w, "GameOver: this life was folded already");
        return;
    }
    FoldRun(w, dead);
    AchievementsSave(w);
    IniSaveData(w);
    EnemyVictoryDance(w);
    GameOverOffer(w);
}

void GameCleanup(engine::World& w) {
    ParticlesCleanup(w);
    for (StatsManager* s : w.all<StatsManager>()) s->destroy();
}

void InterfaceClear(engine::World& w) {
    for (Logo* l : w.all<Logo>()) l->destroy();
    for (PlayerLockInfo* l : w.all<PlayerLockInfo>()) l->destroy();
    for (Player* p : w.all<Player>()) p->destroy();
    for (MobileButton* b : w.all<MobileButton>()) b->destroy();
}

}  // namespace game
