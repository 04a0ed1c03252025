#pragma once
// The game: one World with the game's rooms, its edition, its globals and its platform
// services. Everything mutable of the game hangs off it; two Games can run side by side.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/base/debug_log.h"
#include "game/base/globals.h"
#include "game/base/kinds.h"
#include "platform/services.h"

namespace game {

class Config;
class Camera;
class GameParticles;
class Character;
struct MenuActions;
struct AchievementState;

struct GameOptions {
    bool headless = true;
    // Left out: seeded from the time, as a player's game is.
    std::optional<std::uint64_t> seed;
    // The user data folder; empty: $XDG_DATA_HOME/bristle-brawl or ~/.local/share/bristle-brawl.
    std::filesystem::path dataDir;
    // The release key; empty: the one this build was made for. Tests choose editions here.
    std::string edition;
    int windowWidth = 1280, windowHeight = 720;
    bool echoLog = false;
    // Tests that build the game's objects by hand skip the start in the splash room.
    bool autoStart = true;
    // A direct start: the splash room makes the run-long instances and reads the save as
    // at every start, then the game enters this room at once (no loading screen, no
    // title). A fight room starts its fight with the mode in the settings.
    std::optional<Room> firstRoom;
    // The window keeps windowWidth x windowHeight whatever size the settings want, so a
    // test that reads no pixels at room size draws on a small surface.
    bool keepWindowSize = false;
    // Rasterises the fight's art and renders its sounds a few milliseconds a frame while the
    // loading screen and the title show, so that no fight frame stops to make them. Left
    // out: window builds do, headless runs (tests) only when asked.
    std::optional<bool> warmFight;
    // The system the local ad network reports; left out: none, so no edition shows ads.
    std::optional<platform::AdSystem> adSystem;
};

class Game : public engine::World {
public:
    explicit Game(const GameOptions& options);
    ~Game() override;

    static Game& Of(engine::World& w) { return static_cast<Game&>(w); }
    static Game& Of(const engine::Instance& i) { return static_cast<Game&>(i.world()); }

    // The release key this build (or test) asks for; Config's Setup takes it.
    const std::string& buildEdition() const { return edition_; }
    const GameOptions& gameOptions() const { return options_; }
    bool warmsFight() const { return options_.warmFight.value_or(!options_.headless); }

    Globals g;
    platform::Services services;
    // The shared particle systems and types (built at start-up by CreateParticleSystem).
    std::unique_ptr<GameParticles> particles;

    // The run-long instances, set by their create events.
    engine::Handle configHandle, controlHandle, cameraHandle;
    // The names of the operations running now, for the debug log and the crash report.
    LogTrace trace;
    // Set while Back walks the volleyball screens, so that it cannot recurse.
    bool goingBack = false;
    // Answered by Cfg in a release build when no Config exists (see Cfg).
    std::unique_ptr<Config> standInConfig;

    // Operations of the layers above that the ground calls. The ground includes none of those
    // layers; the game's construction fills these in.
    struct Upward {
        void (*saveSettings)(engine::World&) = nullptr;       // writes the save file's settings
        engine::TypeRef fighterType = nullptr;                // the pig fighter's object type
        void (*shakeFighter)(Character&, int) = nullptr;      // sets the pig's own shake
        void (*playersRevive)(engine::World&) = nullptr;      // every pig fighter stands up again

        // The fight's bookkeeping, for the fighter and the enemies below the director.
        void (*addKill)(engine::World&) = nullptr;
        void (*comboAddHit)(engine::World&) = nullptr;
        void (*resetCombo)(engine::World&) = nullptr;
        void (*gameOver)(engine::World&) = nullptr;
        void (*timerAdd)(engine::World&, double seconds) = nullptr;  // on the running clocks
        void (*hudHealth)(engine::World&, int hp, int maxHp) = nullptr;  // the HUD follows the pig
        void (*hudHurt)(engine::World&) = nullptr;                        // and flashes when hurt
        // The wave director takes the fight up again `frames` after a revive.
        void (*directorResume)(engine::World&, int frames) = nullptr;
        // A wrecking rider was knocked off its ball: the fight's count of them.
        int (*wreckingKnocked)(engine::World&) = nullptr;
        // Brings an enemy of a kind in, as the director does (null when none was made).
        engine::Instance* (*spawn)(engine::World&, std::string_view kind, double x) = nullptr;

        // The enemies, for the fighter below them (filled by EnemyFightHooks).
        engine::TypeRef enemyType = nullptr;  // every enemy's object type (a catch looks for one in front)
        // The pig throws off the enemy hooked on it: the enemy's part of the throw, pushed at kbSpeed.
        void (*throwHooked)(Character& enemy, double kbSpeed) = nullptr;
        void (*enemiesRevive)(engine::World&) = nullptr;  // the pig's revive puts the enemies back to work

        // The volleyball match, for the fight's start and the fighter's death below it.
        void (*ballModeCreate)(engine::World&, double x, double y) = nullptr;
        void (*ballPlayerDies)(Character& fighter) = nullptr;
    } upward;
    // The menu dispatcher's calls into the layers above the interface (interface/menu_actions.h).
    std::shared_ptr<MenuActions> menuActions;
    std::shared_ptr<AchievementState> achievements;

private:
    GameOptions options_;
    std::string edition_;
};

// Calls a hook that a layer above fills (the game's upward hooks, the menu actions) when it
// is there; Ask is the same for a yes-or-no hook, and answers no when it is missing.
template <class F, class... A>
void Call(F* f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}
template <class F, class... A>
bool Ask(F* f, A&&... args) {
    return f && f(std::forward<A>(args)...);
}

// An enemy of a kind brought in as the director brings its waves in (null when none was made).
inline engine::Instance* FightSpawn(engine::World& w, std::string_view kind, double x) {
    auto spawn = Game::Of(w).upward.spawn;
    return spawn ? spawn(w, kind, x) : nullptr;
}

// The settings instance. It exists from GameControl's create until the game ends; code of
// the game runs inside that span. Code that may run outside it asks FindConfig and checks.
// Cfg outside that span is a fault of the start-up order: a debug build stops with a message,
// a release build logs it and answers a stand-in with the defaults.
Config& Cfg(engine::World& w);
Config* FindConfig(engine::World& w);
Camera* FindCamera(engine::World& w);
inline Globals& G(engine::World& w) { return Game::Of(w).g; }

// Spends this frame's share of the warming (see GameOptions::warmFight): the art first, then
// the sounds. The rooms that wait on the player call it every frame until nothing is left.
inline constexpr std::int64_t kWarmMicrosPerFrame = 4000;
void WarmFight(engine::World& w);
// The sprites a fight may draw in its first frames, by index: what WarmFight makes ready.
std::vector<int> FightArt(engine::World& w);
// The switches that persist (music, sounds, family-safe, control schemes) save through this.
inline void SaveSettings(engine::World& w) {
    if (auto save = Game::Of(w).upward.saveSettings) save(w);
}
// The fighters (the pig's type), for the ground's effects; the first is this machine's.
std::vector<Character*> Fighters(engine::World& w);
Character* FirstFighter(engine::World& w);
// Shakes a fighter (of the pig's type) for `frames`.
void ShakeFighter(Character& fighter, int frames);

}  // namespace game
