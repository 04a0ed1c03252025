#pragma once
// The one offer a fight's end makes before the game-over menu: an outfit a rewarded video
// unlocks, the sign-in to the mobile game services, or a revive.
#include <string>

#include "engine/core/world.h"

namespace game {

enum class EndOffer { SkinUnlock, SignIn, Revive, Menu };

// What the choice reads.
struct EndOfferFacts {
    bool outfit = false;     // SkinToPromote names an outfit
    bool video = false;      // a rewarded video is ready
    bool signIn = false;     // AchievementsCouldBeUsed
    bool revivable = false;  // PlayerCanBeRevived
};

// The first that applies: the outfit offer (an outfit and a video), the sign-in, the
// revive; otherwise the game-over menu.
EndOffer EndOfferChoose(const EndOfferFacts& facts);

// Opens what EndOfferChoose picks from the game's own answers.
void GameOverOffer(engine::World& w);

// The outfit to offer after a fight, empty for none: only in the portal and the mobile
// editions, after more than one kill, for a pig in the default outfit; "hambo" while it is
// locked, else "gopnik" while that one is.
std::string SkinToPromote(engine::World& w);

}  // namespace game
