/*
 * Gathers the facts at the end of a fight, picks one offer from them and opens its dialog or the
 * menu. EndOfferChoose sees nothing but the facts, so the ranking can be tried without a world.
 */
#include "game/director/offers.h"

#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/services/ads.h"
#include "game/base/release.h"
#include "game/director/fight_links.h"
#include "game/fighter/health.h"
#include "game/interface/dialogs.h"
#include "game/progress/progress.h"

namespace game {

EndOffer EndOfferChoose(const EndOfferFacts& facts) {
    if (facts.outfit && facts.video) return EndOffer::SkinUnlock;
    if (facts.signIn) return EndOffer::SignIn;
    if (facts.revivable) return EndOffer::Revive;
    return EndOffer::Menu;
}

void GameOverOffer(engine::World& w) {
    // Kept as a string because the unlock dialog needs the name later, while the choice only needs
    // to know that there is one.
    const std::string outfit = SkinToPromote(w);
    EndOfferFacts facts;
    facts.outfit = !outfit.empty();
    facts.video = AdsHasRewardedVideo(w);
    facts.signIn = AchievementsCouldBeUsed(w);
    facts.revivable = PlayerCanBeRevived(w);
    switch (EndOfferChoose(facts)) {
        case EndOffer::SkinUnlock: DialogCreateSkinUnlock(w, outfit); return;
        case EndOffer::SignIn: DialogCreateGPS(w); return;
        case EndOffer::Revive: DialogCreateRevive(w); return;
        case EndOffer::Menu: GameOverMenuOpen(w); return;
    }
}

std::string SkinToPromote(engine::World& w) {
    const Config& c = Cfg(w);
    const int kills = G(w).kills;
    // The first skin is read before the edition is checked, so the list must hold at least one
    // entry in every edition.
    Log(w, "SKIN: " + c.choice.skins[0] + " " + std::to_string(kills));
    if (!(Release(w, "vistra") || Release(w, "mobile"))) return {};
    if (kills <= 1 || c.choice.skins[0] != "default") return {};
    for (const char* outfit : {"hambo", "gopnik"})
        if (SkinIsLocked(w, outfit)) return outfit;
    return {};
}

}  // namespace game
