/*
 * Shows a text and waits for a press, which asks for the interstitial and leaves for the room in
 * afterAdTo; with confirm set, a thank-you text and a second press come in between.
 */
#include "game/interface/Message.h"

#include "game/base/kinds.h"
#include "game/base/game.h"
#include "game/interface/ui_common.h"
#include "game/base/Config.h"

namespace game {

namespace {
// No ad network here: the ask for an interstitial is only noted in the debug log.
void ShowInterstitial(engine::World& w) { w.log().note("AdsShowPopup"); }
}  // namespace

void Message::onCreate() {
    depth = 10;
    confirm = Cfg(world()).edition.fakeMobile;
    // The alarm puts off reading text and screenCenter, so the creator can still set them after
    // onCreate.
    alarm[kShowAlarm] = 1;
}

void Message::onAlarm(int index) {
    engine::World& w = world();
    if (index == kShowAlarm) {
        text = UiUpper(w, text);
        if (screenCenter) {
            const ViewBox v = ViewOf(w);
            x = v.centreX();
            y = v.centreY();
        }
    } else if (index == kThanksAlarm) {
        text = "THANK YOU FOR SUPPORT!#TAP TO CONTINUE";
    }
}

void Message::onStep() {
    engine::World& w = world();
    if (!w.input().mousePressed(1)) return;
    if (!confirm || confirmed) {
        if (!confirm) ShowInterstitial(w);
        w.gotoRoom(RoomIndex(G(w).afterAdTo));
        return;
    }
    // This press only asks and thanks. Since confirmed is set at once, a press during the blank
    // gap before the thanks already leaves, without a second ask.
    ShowInterstitial(w);
    confirmed = true;
    text.clear();
    alarm[kThanksAlarm] = 10;
}

void Message::onDraw() {
    engine::World& w = world();
    const ViewBox v = ViewOf(w);
    const double cx = v.centreX(), cy = v.top + v.height * 0.4;
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
    s.xscale = s.yscale = 0.75f;
    DrawShadowedText(w, s, cx, cy, text, 0.3f);
}

}  // namespace game
