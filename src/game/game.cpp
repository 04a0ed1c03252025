// The game's construction: the one place that knows every layer. It adds the rooms and gives
// the ground its calls upward; the Game type itself is the ground's (base/game.h).
#include "game/base/game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/particles.h"
#include "game/base/sound.h"
#include "game/director/fight.h"
#include "game/director/levels.h"
#include "game/enemies/pig_meets.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/menu_actions.h"
#include "game/online/BallMode.h"
#include "game/online/menus.h"
#include "game/progress/progress.h"
#include "game/services/service_calls.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "platform/local_lobbies.h"
#include "platform/local_ads.h"

namespace game {

namespace {
engine::WorldOptions WorldOptionsFor(const GameOptions& o) {
    engine::WorldOptions w;
    w.headless = o.headless;
    w.windowWidth = o.windowWidth;
    w.windowHeight = o.windowHeight;
    w.seed = o.seed ? *o.seed
                    : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    w.dataDir = o.dataDir;
    w.mustRead = {kSaveFile, kStatsFile};
    w.title = "Bristle Brawl";
    w.echoLog = o.echoLog;
    w.loadAssets = true;
    // A window takes the art at its own scale (sharper full screen); headless runs draw at 1x.
    w.artScale = o.headless ? 1 : 0;
    return w;
}
}  // namespace

Game::Game(const GameOptions& options)
    : engine::World(WorldOptionsFor(options)),
      options_(options),
      edition_(options.edition.empty() ? BB_RELEASE_KEY : options.edition) {
    services = platform::MakeLocalServices(*this);
    services.store->setLobbies(platform::LocalLobbies::FromSettings(*this));
    if (options.adSystem)
        if (auto* ads = dynamic_cast<platform::LocalAdNetwork*>(services.ads.get())) ads->answers.system = *options.adSystem;
    upward.saveSettings = &IniSaveData;
    upward.fighterType = engine::TypeOf<Player>();
    upward.shakeFighter = [](Character& c, int frames) { static_cast<Player&>(c).shake = frames; };
    upward.playersRevive = [](engine::World& w) {
        for (Player* p : w.all<Player>()) PlayerRevive(*p);
    };
    // What menu actions do in the layers above the interface.
    MenuActions& menu = Actions(*this);
    ShellMenuActions(menu);
    DirectorMenuActions(menu);
    DirectorFightHooks(*this);
    EnemyFightHooks(*this);
    OnlineMenuActions(menu);
    OnlineFightHooks(*this);
    ServicesMenuActions(menu);
    AddRooms(*this);
    if (!options.autoStart) return;
    start(RoomIndex(Room::Splash));
    if (!options.firstRoom) return;
    if (options.keepWindowSize) {
        // The settings ask for their window size at every room start: ask for ours.
        Config& cfg = Cfg(*this);
        cfg.window.w = options.windowWidth;
        cfg.window.h = options.windowHeight;
    }
    start(RoomIndex(*options.firstRoom));
}

Game::~Game() {
    // Particle systems are draw layers of the world: take them out while the world stands.
    particles.reset();
}

std::vector<int> FightArt(engine::World& w) {
    // What a fight draws from its first frame: the fighter and its strikes, the hits'
    // effects, the shadows and dust, the control hints, the HUD; of the backdrops only the chosen
    // level's. (Enemies come later in a fight; warming every sheet would keep all of them
    // in memory at once.)
    static constexpr std::string_view kPrefixes[] = {
        "sprite_pig",   "sprite_strike",   "sprite_pow",      "sprite_boom",     "sprite_shadow",
        "sprite_particle", "sprite_blood_splatter", "sprite_flower_splatter", "sprite_controls", "sprite_lock",
        "sprite_dead_head", "sprite_new_star", "sprite_system_buttons", "sprite_bloon_icon"};
    const engine::Sprites& sprites = w.sprites();
    std::vector<int> out;
    for (int i = 0; i < sprites.count(); ++i) {
        const engine::SpriteInfo* info = sprites.info(i);
        if (!info) continue;
        for (std::string_view p : kPrefixes)
            if (std::string_view(info->name).substr(0, p.size()) == p) {
                out.push_back(i);
                break;
            }
    }
    const Config* cfg = FindConfig(w);
    // The fight shows the saved level, whatever the title room shows.
    for (const std::string& name : LevelArt(cfg ? cfg->choice.level : Level::Forest))
        if (const int i = sprites.find(name); i >= 0) out.push_back(i);
    return out;
}

void WarmFight(engine::World& w) {
    if (!Game::Of(w).warmsFight() || !w.renderer().sdl()) return;
    const auto start = std::chrono::steady_clock::now();
    if (w.sprites().warm(w.renderer().sdl(), FightArt(w), kWarmMicrosPerFrame) > 0) return;
    const auto spent =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    // A wolf's first growl or the first explosion would otherwise render on the frame it
    // plays (a few milliseconds each).
    if (spent < kWarmMicrosPerFrame) w.mixer().warm(EffectSounds(w), kWarmMicrosPerFrame - spent);
}

}  // namespace game
