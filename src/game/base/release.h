#pragma once
// Release predicates: which edition runs and which interface it uses. All read Config.
#include <string_view>

#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

bool Release(engine::World& w, std::string_view key);  // "mobile" also holds for "quab"
bool ReleaseIs(engine::World& w, std::string_view key);
bool IsDevMode(engine::World& w);
bool CanInput(engine::World& w);                      // no ad covers the game
bool EventIs(engine::World& w, std::string_view key);
bool IsChristmas(engine::World& w);
bool IsWinter(engine::World& w);
bool IsHalloween(engine::World& w);
bool Mobile(engine::World& w);                        // the touch interface is in use
bool IsMobile(engine::World& w);
bool IsWeb(engine::World& w);                         // a web build (the portal editions)
bool IsMobileWeb(engine::World& w);
bool IsAutoPlay(engine::World& w);
bool IsMobileNative(engine::World& w);
bool Browser(engine::World& w);
bool NonSteam(engine::World& w);
bool Steam(engine::World& w);
bool SteamReady(engine::World& w);
bool SteamRelease(engine::World& w);
const char* PlatformString(engine::World& w);
// A build steered by touch: a phone or tablet, or the mobile edition on a desktop.
bool TouchBuild(engine::World& w);
// The modes the game select offers here: classic, one-hit and the hundred wolves everywhere,
// volleyball off the touch interface; time attack nowhere.
bool ModeOffered(engine::World& w, Mode mode);

// The release keys a build can be made for.
inline constexpr std::string_view kReleaseKeys[] = {"default", "steam", "mobile", "quab",
                                                   "vistra",  "lumbrix", "morrowmill"};
bool IsReleaseKey(std::string_view key);

}  // namespace game
