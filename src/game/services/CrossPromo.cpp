/*
 * Runs the promotion panel as a chain of alarms, asynchronous replies and steps. The check alarm
 * asks for the feed, the reply picks one message, and its image or text sets the block's height.
 * showStep then activates the panel, and onBeginStep moves it from sliding in to shown, sliding
 * out and gone. A request id of -1 means that no reply is awaited. The feed number and the times
 * live in the ini file, read at creation and written after a usable feed or a close.
 */
#include "game/services/CrossPromo.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/interface/ui_common.h"
#include "game/services/promo.h"

namespace game {

namespace {

// A field of the message when it has the type asked for; nullptr when absent or mistyped.
const nlohmann::json* Field(const nlohmann::json& m, const char* key, bool number) {
    // The result points into `m`, so it is good only while the message lives.
    const auto it = m.find(key);
    if (it == m.end()) return nullptr;
    if (number ? !it->is_number() : !it->is_string()) return nullptr;
    return &*it;
}

// Absent, mistyped and empty fields all come out as "". A caller that must tell them apart asks
// Field as well.
std::string Text(const nlohmann::json& m, const char* key) {
    const nlohmann::json* f = Field(m, key, false);
    return f ? f->get<std::string>() : "";
}

}  // namespace

// Time in days, which check() turns back into minutes with 24 * 60.
double CrossPromo::now() const { return static_cast<double>(world().clock().now()) / 86400.0; }

void CrossPromo::onCreate() {
    depth = -9999;
    dataUrl = Link(world(), "promoData");
    imageBase = Link(world(), "promoImages");
    // Starts one panel width to the left of the resting place, where the slide in begins.
    slide = -width;
    readState();
    subscribe(engine::AsyncKind::Http, &CrossPromo::onHttp);
    subscribe(engine::AsyncKind::Image, &CrossPromo::onImage);
    alarm[kCheckAlarm] = 1;
}

void CrossPromo::onDestroy() {
    if (image >= 0) world().sprites().remove(image);
    image = -1;
}

void CrossPromo::readState() {
    engine::IniFile f(world().files());
    // Without the file the three values keep their zero defaults, so a first load is due and a
    // feed with a positive number is new.
    if (!f.open(ini)) return;
    lastMid = f.readReal("data", "lastMid", 0);
    lastLoad = f.readReal("data", "lastLoad", 0);
    lastShow = f.readReal("data", "lastShow", 0);
}

void CrossPromo::writeState() {
    engine::IniFile f(world().files());
    if (!f.open(ini)) return;
    f.writeReal("data", "lastMid", lastMid);
    f.writeReal("data", "lastLoad", lastLoad);
    f.writeReal("data", "lastShow", lastShow);
    f.close();
}

// The show alarm acts only on a panel that is gone, so it can't restart one already moving or
// shown.
void CrossPromo::onAlarm(int index) {
    if (index == kCheckAlarm) check();
    if (index == kShowAlarm && state == State::Gone) state = State::SlidingIn;
}

void CrossPromo::check() {
    engine::World& w = world();
    // Rearmed before the conditions are tested, so a refused check is still followed by another.
    alarm[kCheckAlarm] = checkAlarm;
    const bool safe = w.room() == safeRoom;
    if (!safe) {
        if (reqCheck) {
            meetsReqs = reqCheck();
        } else {
            Log(w, "CrossPromo: Missing reqCheck script");
            if (!w.headless())
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "CrossPromo", "Missing reqCheck script", nullptr);
        }
    }
    // A date of the last load in the future (a clock set back, a hand edit) blocks nothing.
    const double minutes = std::floor((now() - lastLoad) * 24 * 60);
    // Whole minutes must exceed the span: with a span of 60, 60.9 minutes floor to 60 and wait,
    // while 61 is due.
    const bool due = minutes > minuteSpan || minutes < 0;
    const bool network = Game::Of(w).services.ads->networkConnected();
    // `debug` skips every condition but the address. A new request replaces the id, so a late
    // reply to an older one is ignored.
    if ((debug || (meetsReqs && !safe && network && due)) && !dataUrl.empty()) {
        Log(w, "CrossPromo: data request");
        request = w.http().get(dataUrl);
    } else {
        Log(w, "CrossPromo: no request");
    }
}

void CrossPromo::forceLoad() {
    force = true;
    Log(world(), "CrossPromo: data request");
    if (!dataUrl.empty()) request = world().http().get(dataUrl);
}

// lastLoad stays as it was, so a failure starts no new waiting span, and the next check comes
// after 60 frames instead of `checkAlarm`. `force` is kept too, for the next feed that arrives.
void CrossPromo::failed() {
    Log(world(), "CrossPromo: failed to load " + dataUrl);
    state = State::Gone;
    visible = false;
    hasData = false;
    alarm[kCheckAlarm] = 60;
}

void CrossPromo::onHttp(const engine::AsyncEvent& e) {
    const nlohmann::json& d = e.data;
    // Replies to other requests also reach this handler, so the id decides. Clearing it first
    // makes a repeated reply harmless.
    if (request < 0 || d.value("id", -1) != request) return;
    request = -1;
    engine::World& w = world();
    const auto body = d.find("result");
    // Integer division accepts the whole success range: 204 / 100 is 2, while 304 / 100 is 3.
    const bool done = d.value("status", -1) == 0 && d.value("http_status", 0) / 100 == 2 && body != d.end() &&
                      body->is_string();
    // Parsing without exceptions turns bad JSON into a discarded value. Like the null of a failed
    // request, that is no object, so one test below catches both.
    const nlohmann::json feed = done ? nlohmann::json::parse(body->get<std::string>(), nullptr, false) : nullptr;
    if (!feed.is_object() || !Field(feed, "mid", true) || !feed.contains("messages") || !feed["messages"].is_array()) {
        failed();
        return;
    }
    const double mid = feed["mid"].get<double>();
    if (lastMid < mid || force || debug) {
        const nlohmann::json* taken = nullptr;
        // The first match wins, so the feed's order is its priority. A forced load takes the first
        // object with no further test, and the flag is spent only when a message is taken.
        for (const nlohmann::json& m : feed["messages"]) {
            if (!m.is_object()) continue;
            if (force) {
                taken = &m;
                force = false;
                break;
            }
            const nlohmann::json* id = Field(m, "id", true);
            // Message ids share the scale of the feed number. With lastMid 5 and a feed numbered
            // 8, id 5 is skipped and id 7 can be taken; lastMid then becomes 8, so other messages
            // up to 8 count as seen too.
            if (!id || id->get<double>() <= lastMid) continue;
            const std::string plat = Text(m, "platform"), type = Text(m, "type"), of = Text(m, "game");
            if (!Field(m, "platform", false) || (plat != "all" && plat != platform)) {
                Log(w, "CrossPromo: Failed platform check");
                continue;
            }
            // An "update" must name this game, and another type must name a different one. A
            // missing name reads as "" and would pass as different, hence the Field tests below.
            const bool forUs = type == "update" ? of == game : of != game;
            if (!Field(m, "type", false) || !Field(m, "game", false) || !forUs) {
                Log(w, "CrossPromo: Failed game check");
                continue;
            }
            taken = &m;
            break;
        }
        if (taken) {
            imageName = Text(*taken, "image");
            text = Text(*taken, "text");
            link = Text(*taken, "url");
            // Without a title, height() counts two pads instead of three: a block of 256 gives 256
            // + 40 = 296.
            titleHeight = 0;
            if (!imageName.empty() && !imageBase.empty()) {
                // The name is one path segment under the image base, whatever it holds.
                imageRequest = w.loadImageFromUrl(imageBase + UrlEncode(imageName), "promo_image");
            } else {
                takeText(text);
            }
        }
    } else {
        Log(w, "CrossPromo: Failed MID check (" + LogNumber(lastMid) + ")");
    }
    // Reached by each well-formed feed, even when nothing was taken, so the waiting span restarts
    // and the count of shows begins again.
    showTimes = 0;
    lastLoad = now();
    lastMid = mid;
    writeState();
}

// Shared by measuring and drawing, so the measured height matches the wrapped lines. With the
// default layout the wrap width is 768 - 80 - 128 = 560.
engine::TextStyle CrossPromo::textStyle() const {
    engine::TextStyle t = UiTextStyle(world(), engine::HAlign::Centre, engine::VAlign::Middle, 32);
    t.wrapWidth = static_cast<int>(textWidth());
    t.colour = {43, 29, 26};
    return t;
}

// An empty text changes nothing. A single short line still gets a block of 128 + 2 * 20 = 168 with
// the default icon and pad.
void CrossPromo::takeText(const std::string& body) {
    if (body.empty()) return;
    text = body;
    // At least as tall as the close icon with the label under it, so neither covers the text.
    blockHeight = std::max<double>(world().measureText(UiUpper(world(), text), textStyle()).height,
                                   iconSize * iconScale + 2 * pad);
    hasData = true;
    state = State::SlidingIn;
    showStep();
}

void CrossPromo::onImage(const engine::AsyncEvent& e) {
    const nlohmann::json& d = e.data;
    if (imageRequest < 0 || d.value("id", -1) != imageRequest) return;
    imageRequest = -1;
    engine::World& w = world();
    const int sprite = d.value("sprite", -1);
    const engine::SpriteInfo* info = sprite >= 0 ? w.sprites().info(sprite) : nullptr;
    // No usable sprite: the message falls back to its text, stored when the feed was read.
    if (!info) {
        takeText(text);
        return;
    }
    // A picture of 100 pixels or less on either side is removed again, without a fall back to the
    // text.
    if (info->width <= 100 || info->height <= 100) {
        Log(w, "CrossPromo: Failed image load");
        w.sprites().remove(sprite);
        return;
    }
    for (Banner* b : w.all<Banner>()) b->destroy();
    if (image >= 0) w.sprites().remove(image);
    image = sprite;
    // Fits the picture to the width inside the pads: one of 1456 by 800 gets the scale 728 / 1456
    // = 0.5 and a block 400 high.
    imageScaleNow = (width - 2 * pad) / info->width;
    blockHeight = info->height * imageScaleNow;
    hasData = true;
    state = State::SlidingIn;
    showStep();
}

void CrossPromo::showStep() {
    engine::World& w = world();
    visible = w.room() == prRoom;
    if (!visible) return;
    if (!hasData) {
        // Nothing to show yet, so the next check is pulled forward.
        alarm[kCheckAlarm] = 1;
        return;
    }
    if (showTimes < maxShowTimes) {
        Log(w, "CrossPromo: show popup");
        active = true;
        wait = 30;
        // The alarm is as long as `wait`. A longer one would let onBeginStep reach its Gone case
        // first and switch the panel off before the slide starts.
        if (state == State::Gone) alarm[kShowAlarm] = 30;
    }
}

// Dropping hasData stops the drawing at once, whatever the slide is doing, and a new message is
// needed before the next show.
void CrossPromo::closeStep() {
    lastShow = now();
    writeState();
    hasData = false;
    alarm[kCheckAlarm] = 300;
}

void CrossPromo::onRoomStart() { showStep(); }

void CrossPromo::onRoomEnd() {
    if (world().room() == prRoom && state != State::Gone) state = State::Gone;
}

void CrossPromo::onBeginStep() {
    engine::World& w = world();
    // Tested before `active`, so the key works while the panel is hidden.
    if (w.input().keyPressed(engine::key::End)) forceLoad();
    if (!active) return;
    engine::Input& in = w.input();
    const double h = height();
    // Worked out from the view in each active step, so the panel follows the camera. Drawing waits
    // for `positioned`.
    left = w.view().left() + hPad + slide;
    top = w.view().top() + vPad;
    positioned = true;
    if (clickable && in.mousePressed(1)) {
        const double px = w.mouseRoomX(), py = w.mouseRoomY();
        // The icon's centre must match the one in onDrawEnd. By default it is 704 right of and 84
        // below the panel's corner, and the tap square reaches 64 + 20 = 84 each way.
        const double ix = left + width - iconSize * iconScale * 0.5;
        const double iy = top + titleHeight * 0.5 + pad + (titleHeight > 0 ? 0 : iconSize * iconScale * 0.5);
        const double half = iconSize * iconScale * 0.5 + pad;
        const bool onClose = std::abs(px - ix) <= half && std::abs(py - iy) <= half;
        const bool onPanel = px >= left && px < left + width && py >= top && py < top + h;
        if (onClose && state == State::Shown) {
            state = State::SlidingOut;
            closeStep();
            in.clear();
        } else if (onPanel) {
            Log(w, "URL : " + link);
            if (!link.empty())
                Game::Of(w).services.browser->open(link);
            else if (state == State::Shown)
                state = State::SlidingOut;
            closeStep();
            in.clear();
        }
    }
    // The wait holds back only the movement; position and taps are handled above.
    if (wait > 0) {
        --wait;
        return;
    }
    switch (state) {
        case State::SlidingIn:
            // Each step covers a tenth of what is left, -768 to -691.2 at first, and would never
            // quite arrive. Within 5 pixels it snaps into place, and only then does the show count
            // and the panel take taps.
            slide += (0 - slide) * 0.1;
            if (std::abs(slide) < 5) {
                slide = 0;
                state = State::Shown;
                clickable = true;
                ++showTimes;
            }
            break;
        case State::SlidingOut:
            slide += (-width - slide) * 0.15;
            if (std::abs(slide + width) < 5) state = State::Gone;
            break;
        case State::Gone:
            // Back to the start position for the next show; with `active` off, later steps return
            // early.
            slide = -width;
            active = false;
            clickable = false;
            visible = false;
            break;
        case State::Idle:
            clickable = false;
            break;
        case State::Shown:
            break;
    }
}

void CrossPromo::onDrawEnd() {
    if (!visible || !positioned || !hasData) return;
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const double h = height();
    // The larger white rectangle goes first and leaves a border of 10 pixels around the panel.
    r.drawRectColor(left - 10, top - 10, left + width + 10, top + h + 10, engine::kWhite, 1);
    r.drawRectColor(left, top, left + width, top + h, engine::Color{255, 250, 240}, 1);
    if (image >= 0) {
        r.drawSprite(image, 0, left + pad, top + titleHeight + pad, imageScaleNow, imageScaleNow);
    } else {
        // Centred in the text column, not the panel: by default it spans 40 to 600, clear of the
        // icon that starts at 640.
        w.drawText(left + 2 * pad + textWidth() / 2, top + h - pad - blockHeight / 2, UiUpper(w, text), textStyle());
    }
    if (const int icons = w.sprites().find("sprite_pr_icons"); icons >= 0) {
        const double ix = left + width - iconSize * iconScale * 0.5;
        const double iy = top + titleHeight * 0.5 + pad + (titleHeight > 0 ? 0 : iconSize * iconScale * 0.5);
        r.drawSprite(icons, 0, ix, iy, iconScale, iconScale);
    }
    engine::TextStyle label = UiTextStyle(w, engine::HAlign::Right, engine::VAlign::Bottom, 28);
    label.colour = {43, 29, 26};
    // The dark copy, 2 pixels off, must come before the white one to serve as its shadow.
    w.drawText(left + width - 8 + 2, top + h - 6 + 2, "PROMO", label);
    label.colour = {255, 255, 255};
    w.drawText(left + width - 8, top + h - 6, "PROMO", label);
}

}  // namespace game
