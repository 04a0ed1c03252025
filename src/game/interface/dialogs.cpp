/*
 * Builds the offers shown when a fight ends and carries out their answers. Each offer is a
 * WidgetDialog with its own id, and its buttons carry a `mid`; DialogButtonClicked combines the
 * two to decide what follows. An answer first marks the dialog as answered, then opens the
 * game-over menu, starts an ad or signs in. The platform's part is reached through the hooks in
 * MenuActions.
 */
#include "game/interface/dialogs.h"

#include <string>

#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/interface/WidgetDialog.h"
#include "game/interface/menus.h"
#include "game/interface/screens.h"

namespace game {

namespace {

int Sprite(engine::World& w, const char* name) { return w.sprites().find(name); }

void AddNo(WidgetDialog& d) { DialogAddButton(d, "cancel", Sprite(d.world(), "sprite_dialog_buttons"), 1, "NO"); }

void TopPicture(WidgetDialog& d, const char* sprite) { d.topDecor = Sprite(d.world(), sprite); }

// The dialog answers once: every button of it loses its operation, and it closes `closeIn`
// frames later after shaking for `shakeFor`.
void Answered(WidgetDialog& d, int shakeFor, int closeIn) {
    d.answered = true;
    // A callback that does nothing, not an empty std::function, which would throw if called.
    for (MobileButton* b : d.buttons()) b->clickCallback = [](MenuItem&) {};
    d.shake = shakeFor;
    // The alarm only starts the hiding; the box still takes some frames to shrink away.
    d.alarm[WidgetDialog::kCloseAlarm] = closeIn;
}

void SignInAnswer(engine::World& w, bool yes) {
    Config& c = Cfg(w);
    // Both answers count as having been asked, and both counters are set before the save below so
    // that it can include them.
    ++c.services.gpsAskTimes;
    c.services.gpsAutoLogin = yes;
    MenuActions& a = Actions(w);
    if (!yes) GameOverMenuOpen(w);
    Call(a.saveGpsSettings, w);
    if (yes) {
        // The menu is opened before the sign-in starts, so it is already there whatever the
        // sign-in does.
        GameOverMenuOpen(w);
        Call(a.gpsSignIn, w);
    }
}

}  // namespace

void GameOverMenuOpen(engine::World& w) {
    const GameControl* gc = FindGameControl(w);
    // Without a GameControl the menu opens at 0, 0.
    w.create<GameOverMenu>(gc ? gc->x : 0, gc ? gc->y : 0);
    Log(w, "GameOverMenu");
}

void DialogCreateSkinUnlock(engine::World& w, std::string_view outfit) {
    WidgetDialog& d = DialogCreate(w, "skinUnlock", "New outfit!", "Would you like to unlock this awesome outfit?");
    // The outfits wear the pig's own strip.
    TopPicture(d, "sprite_pig");
    d.topDecorIdx = 28;
    d.topDecorDir = -1;
    d.topDecorX = 100;
    d.baseHeight = 220;
    // The outfit name is both the caption and the value handed to the rewarded ad, so changing
    // this text changes what is asked for. The button starts selected, so the confirm key takes
    // it.
    DialogAddButton(d, "rewardSkin", Sprite(w, "sprite_dialog_video_yes"), 0, outfit).selected = true;
    AddNo(d);
}

void DialogCreateGPS(engine::World& w) {
    WidgetDialog& d = DialogCreate(w, "gps", "Earn achievements!",
                                   "Sign in to Google Play Services to use achievements and leaderboards?");
    TopPicture(d, "sprite_dialog_trophy");
    DialogAddButton(d, "gpslogin", Sprite(w, "sprite_dialog_signin_yes"), 0, "YES").selected = true;
    AddNo(d);
}

void DialogCreateRevive(engine::World& w) {
    // Reported when the offer appears, whatever the answer turns out to be.
    Call(Actions(w).analyticsDesign, w, "Ads:Revive:Offered", std::nullopt);
    WidgetDialog& d = DialogCreate(w, "revive", "Chance to revive!", "Watch an ad and continue this epic fight!");
    TopPicture(d, "sprite_dialog_cupid");
    DialogAddButton(d, "revive", Sprite(w, "sprite_dialog_video_yes"), 0, "YES").selected = true;
    AddNo(d);
}

void DialogCreateTest(engine::World& w) {
    WidgetDialog& d = DialogCreate(w, "test", "Chance to revive!", "Watch an ad and continue your epic fight!");
    TopPicture(d, "sprite_dialog_cupid");
    const int pictures = Sprite(w, "sprite_dialog_buttons");
    DialogAddButton(d, "yes", pictures, 0, "YES").selected = true;
    DialogAddButton(d, "no", pictures, 1, "NO");
}

void DialogButtonClicked(MenuItem& button) {
    engine::World& w = button.world();
    Log(w, "DialogButtonClicked: " + button.mid);
    WidgetDialog* d = w.get<WidgetDialog>(button.menu);
    // The dialog may be gone already, or still closing after an earlier answer; a late click then
    // does nothing.
    if (!d || d->answered) return;
    MenuActions& a = Actions(w);
    const std::string mid = button.mid;  // the answer may take the button's operation away
    if (mid == "cancel") {
        Answered(*d, 10, 5);
        // Refusing the sign-in opens the game-over menu inside SignInAnswer, so only the other two
        // offers open it here.
        if (d->ID == "gps")
            SignInAnswer(w, false);
        else if (d->ID == "skinUnlock" || d->ID == "revive")
            GameOverMenuOpen(w);
    } else if (mid == "gpslogin") {
        Answered(*d, 5, 3);
        SignInAnswer(w, true);
    } else if (mid == "rewardSkin") {
        Answered(*d, 10, 5);
        // No video could start: the fight ends as after NO.
        if (!Ask(a.adsShowRewarded, w, "skin", button.text)) GameOverMenuOpen(w);
    } else if (mid == "revive") {
        Answered(*d, 5, 3);
        // The menu opens only if the ad can't start; once it has started, nothing more is done
        // here.
        if (d->ID == "revive" && !Ask(a.adsShowReviveAd, w)) GameOverMenuOpen(w);
    }
}

}  // namespace game
