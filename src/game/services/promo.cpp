/*
 * Runs the promotional elements on the menus and the links behind them. Addresses come from Link,
 * which reads the settings file once into config; the elements fetch theirs on creation or on a
 * short alarm, and test the pointer against their drawn box each step. Clicks end in OpenUrl or in
 * the store's overlay, and an empty address only leaves a log line. The share functions build a
 * text, encode it into a post address and open it the same way.
 */
#include "game/services/promo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"
#include "game/services/ads.h"

namespace game {

namespace {

// A box of a sprite's cell drawn at (x, y) and a scale, around its origin.
bool InsideSprite(engine::World& w, int sprite, double x, double y, double scale, double px, double py) {
    // A missing sprite is never hit. Left and top edges count, right and bottom do not: a cell 100
    // wide with origin 50, at x 200 and scale 0.8, covers 160 up to but not including 240.
    // Rotation is ignored, so the tilting banner is tested as an upright box.
    const engine::SpriteInfo* info = sprite >= 0 ? w.sprites().info(sprite) : nullptr;
    if (!info) return false;
    const double left = x - info->xorigin * scale, top = y - info->yorigin * scale;
    return px >= left && px < left + info->width * scale && py >= top && py < top + info->height * scale;
}

bool LeftPressed(engine::World& w) { return CanInput(w) && w.input().mousePressed(1); }

bool OpenUrl(engine::World& w, const std::string& url, std::string_view what) {
    if (url.empty()) {
        Log(w, "Link: no address set for " + std::string(what));
        return false;
    }
    return Game::Of(w).services.browser->open(url);
}

// The store page of the other mobile store's app-details page for a package.
std::string StorePage(engine::World& w, const std::string& package) {
    const std::string host = Link(w, "mobileStoreHost");
    // Either part missing gives an empty address, which OpenUrl refuses, instead of a half-built
    // one.
    if (host.empty() || package.empty()) return "";
    return host + "/store/apps/details?id=" + UrlEncode(package);
}

// Reads a leading number and ignores what follows it, so "12ab" gives 12. Empty text, words, zero
// and negatives all give 0, which Banner::press takes as no store page.
long long AppId(engine::World& w, int row) {
    const std::string text = Link(w, "banner" + std::to_string(row) + "App");
    long long id = 0;
    return std::sscanf(text.c_str(), "%lld", &id) == 1 && id > 0 ? id : 0;
}

}  // namespace

std::string Link(engine::World& w, std::string_view key) {
    Config& c = Cfg(w);
    if (!c.services.linksRead) {
        // Set before the file is opened, so a missing file is not tried again on every lookup.
        // Edits to the file after the first lookup are not picked up while the flag stands.
        c.services.linksRead = true;
        engine::IniFile ini(w.files());
        if (ini.open(kLinksFile)) {
            // Only the keys listed here are taken from the file. A new link needs its key in this
            // list, or its configured value is ignored.
            for (const char* k :
                 {"banner0", "banner1", "banner2", "banner3", "banner4", "banner4Short", "banner1App", "banner2App",
                  "banner3App", "banner4App", "mobileStoreHost", "promo0", "promo1", "promo2", "social", "socialSecond",
                  "socialStore", "socialOtherStore", "news", "twitterHost", "gameLink", "webGameLink", "imageLink",
                  "android", "ios", "rate", "twitterweb", "tiktok", "promoData", "promoImages"}) {
                const std::string v = ini.readString("links", k, "");
                if (!v.empty()) c.services.links[k] = v;
            }
        }
    }
    const auto it = c.services.links.find(std::string(key));
    return it == c.services.links.end() ? std::string() : it->second;
}

bool OpenLink(engine::World& w, std::string_view key) { return OpenUrl(w, Link(w, key), key); }

// Letters, digits and the marks in kKept pass through; other bytes become a percent sign and two
// hex digits. "wolf #1" becomes "wolf%20%231".
std::string UrlEncode(std::string_view text) {
    static constexpr std::string_view kKept = "!'()*-._";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed, and a UTF-8 byte would then be negative and index kHex out of
        // range. As unsigned, 0xC3 splits into 12 and 3, giving "%C3".
        const auto b = static_cast<unsigned char>(ch);
        const bool alnum = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (alnum || kKept.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// --- banner ---

void Banner::onCreate() {
    depth = -999;
    // A new banner removes those already standing, so one remains.
    for (Banner* other : world().all<Banner>())
        if (other != this) other->destroy();
    bannerIndex = world().random().choose({1, 4});
    // Holds only until the alarm fires; onAlarm then derives the image, frame, address and store
    // id from bannerIndex together.
    url = Link(world(), "social");
    alarm[kRelinkAlarm] = 1;
}

void Banner::onAlarm(int index) {
    if (index != kRelinkAlarm) return;
    engine::World& w = world();
    // A row outside 0 to 4 falls back to 1. Row 4 has its own image, drawn at frame 0; the others
    // use their row number as the frame, so row 2 means frame 2, "banner2" and "banner2App".
    const int row = bannerIndex < 0 || bannerIndex >= kRows ? 1 : bannerIndex;
    strip = w.sprites().find(row == 4 ? "sprite_banner2" : "sprite_banner");
    imageIndex = row == 4 ? 0 : row;
    url = Link(w, row == 4 && Release(w, "mobile") ? "banner4Short" : "banner" + std::to_string(row));
    steamId = AppId(w, row);
}

void Banner::onStep() {
    engine::World& w = world();
    if (delay > 0) --delay;
    // Covers a fifth of the remaining way each step: -300, -240, -192 and so on towards 0. The
    // offset is subtracted from the view's bottom, so negative values lie below the screen.
    yOff += (yOffTarget - yOff) * 0.2;
    const engine::View& v = w.view();
    // A shake of 20 gives a jitter of 10 and a random argument of 9. Below 2 the jitter is 0, and
    // the tests that follow keep -1 from reaching irandom.
    const long long jitter = static_cast<long long>(shake / 2);
    x = v.left() + 144 + (jitter > 0 ? w.random().irandom(jitter - 1) : 0);
    y = v.bottom() - yOff + (jitter > 0 ? w.random().irandom(jitter - 1) : 0);
    // Swings 2.5 degrees to either side, one full swing taking about 157 ticks.
    imageAngle = 2.5 * std::sin(0.04 * static_cast<double>(Cfg(w).ticker.step));
    // The tolerance equals the step, so the scale lands on its target instead of hopping around
    // it. The shake fades only once the scale has settled, so a growing banner jitters at full
    // strength.
    if (std::abs(scale - targetScale) > 0.025) {
        scale += scale < targetScale ? 0.025 : -0.025;
    } else {
        scale = targetScale;
        if (shake > 0) shake = std::max(0.0, shake - 1);
    }
    const bool inside = pointerInside();
    // The target changes only when the pointer enters or leaves: 0.95 inside and 0.85 outside with
    // the default maxScale.
    if (inside != hovered) targetScale = inside ? maxScale + 0.1 : maxScale;
    hovered = inside;
    // With the default delay of 10, the first nine steps ignore clicks and the tenth accepts them.
    if (inside && delay == 0 && LeftPressed(w)) press();
}

bool Banner::pointerInside() const {
    engine::World& w = world();
    return InsideSprite(w, strip, x, y, scale, w.mouseRoomX(), w.mouseRoomY());
}

void Banner::press() {
    engine::World& w = world();
    platform::Store& store = *Game::Of(w).services.store;
    // The overlay is used only in the Steam release with the store running: the app's page if
    // there is an id, else the web address. In other cases the system browser opens the address.
    if (Release(w, "steam") && store.initialised()) {
        const bool opened = steamId > 0 ? store.overlayStorePage(steamId) : store.overlayWebPage(url);
        if (!opened) Log(w, "Banner: the store's overlay did not open");
    } else {
        // Frame 0 of either image: the maker's page, or the further product (row 4).
        if (static_cast<int>(imageIndex) == 0) AnalyticsDesign(w, "Promo:MoreGames:Open");
        OpenUrl(w, url, "the banner");
    }
    // Granted for the click itself, whether or not a page opened.
    Achieve(w, "a_banner_click");
}

void Banner::onDrawEnd() {
    if (strip < 0) return;
    world().renderer().drawSprite(strip, static_cast<int>(imageIndex), x, y, scale, scale, imageAngle);
}

void BannerUpdate(engine::World& w, std::optional<int> row) {
    for (Banner* b : w.all<Banner>()) {
        b->yOffTarget = 0;
        const int next = row.value_or(static_cast<int>(w.random().choose({1, 4})));
        Log(w, "image index: " + std::to_string(next));
        // A changed row knocks the banner down by 32 and shakes it, which marks the new picture.
        // An unchanged row only slides back, but still relinks and counts.
        if (next != b->bannerIndex) {
            b->yOff -= 32;
            b->shake = 10;
        }
        b->bannerIndex = next;
        b->alarm[Banner::kRelinkAlarm] = 1;
        ++Cfg(w).ads.bannerCount;
    }
}

void BannersSlideAway(engine::World& w) {
    // The banner's y settles 112 below the view's bottom. BannerUpdate brings it back by setting
    // the target to 0.
    for (Banner* b : w.all<Banner>()) b->yOffTarget = -112;
}

// --- promotion icon ---

void PromoIcon::onCreate() {
    engine::World& w = world();
    depth = -99999;
    // A reference into config, so the turn carries over to the next icon: 0, 1, 2, then 0 again. A
    // stored value out of range, such as 7, shows game 0 and leaves 1 for next time.
    int& next = Cfg(w).rules.prIndex;
    game = next >= 0 && next < kGames ? next : 0;
    next = (game + 1) % kGames;
    url = StorePage(w, Link(w, "promo" + std::to_string(game)));
    icon = w.sprites().find("sprite_promo_games");
}

void PromoIcon::onStep() {
    engine::World& w = world();
    // The countdown runs before hide is looked at. An icon hidden while still waiting finishes the
    // wait and is then destroyed without having slid in.
    if (wait > 0) {
        --wait;
    } else if (!hide) {
        // Rests with its centre 120 from the view's left edge at the default size and scale: 200 *
        // 0.5 * 0.8 + 40.
        xOff += (size * 0.5 * iconScale + 40 - xOff) * 0.1;
    } else {
        xOff += (-256 - xOff) * 0.15;
        // Easing gets ever closer to -256 in ever smaller steps, so the icon is destroyed at -200
        // rather than on arrival. The return keeps the rest of the step off a destroyed icon.
        if (xOff < -200) {
            destroy();
            return;
        }
    }
    const engine::View& v = w.view();
    x = v.left() + xOff;
    y = v.bottom() - size * 0.5 * iconScale - 40;
    if (!hide && LeftPressed(w) && pointerInside()) OpenUrl(w, url, "the promoted game");
}

bool PromoIcon::pointerInside() const {
    engine::World& w = world();
    const double half = size * 0.5 * iconScale;
    const double px = w.mouseRoomX(), py = w.mouseRoomY();
    return px >= x - half && px < x + half && py >= y - half && py < y + half;
}

void PromoIcon::onDrawEnd() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    // The same number chose the "promo" link, so the strip's frames must stand in the order of
    // those keys.
    if (icon >= 0) r.drawSprite(icon, game, x, y, iconScale, iconScale);
    const double s = size * iconScale;
    if (const int tag = w.sprites().find("sprite_ad_tag"); tag >= 0) r.drawSprite(tag, 0, x + 0.35 * s, y - 0.5 * s);
    if (const int button = w.sprites().find("sprite_download_button"); button >= 0) {
        const double pulse = 1 + std::abs(0.1 * Cfg(w).ticker.sin01);
        r.drawSprite(button, 0, x, y + 0.5 * s, pulse, pulse);
    }
}

void ShowPromoIcon(engine::World& w) {
    if (!Release(w, "vistra")) w.create<PromoIcon>(0, 0);
}

// True means that this call sent an icon away. Icons already leaving are passed over, so a second
// call with a single icon gives false.
bool HidePromoIcon(engine::World& w) {
    for (PromoIcon* p : w.all<PromoIcon>())
        if (!p->hide) {
            p->hide = true;
            return true;
        }
    return false;
}

bool CanSelfPromo(engine::World& w) { return !Release(w, "vistra") && NonSteam(w) && AdsAreEnabled(w); }

// A statistic with no value counts as 0. Promotion starts at 26 kills; 25 is not enough.
bool CanShowPromo(engine::World& w) { return TotalStatValue(w, "stat_total_kills").value_or(0) > 25 && AdsAreEnabled(w); }

// --- social and news buttons ---

void SocialButton::onCreate() {
    depth = -9999;
    visible = false;
    imageXscale = imageYscale = 0.8;
    url = Link(world(), "social");
    // The link waits for an alarm because it depends on the sprite, which is not set here. The
    // delay is read now, so changing it after creation does not move the second alarm.
    alarm[kLinkAlarm] = 1;
    alarm[kShowAlarm] = delay;
}

void SocialButton::onAlarm(int index) {
    engine::World& w = world();
    if (index == kLinkAlarm) {
        // The button's image decides its link, matched by sprite name. Any other image, or none,
        // keeps the "social" link from onCreate.
        const engine::SpriteInfo* info = sprite >= 0 ? w.sprites().info(sprite) : nullptr;
        const std::string image = info ? info->name : "";
        if (image == "sprite_social_second") url = Link(w, "socialSecond");
        else if (image == "sprite_social_store") url = Link(w, "socialStore");
        else if (image == "sprite_social_other_store") url = Link(w, "socialOtherStore");
    } else if (index == kShowAlarm) {
        visible = true;
        scale = 1.2;
    }
}

void SocialButton::onStep() {
    engine::World& w = world();
    const bool inside = pointerInside();
    imageAlpha = inside ? std::min(1.0, imageAlpha + 0.1) : std::max(minAlpha, imageAlpha - 0.1);
    // Fading runs even while hidden, but clicks count only once the button shows. It appears at
    // scale 1.2 and shrinks by 0.05 a step to 0.8.
    if (!visible) return;
    scale = std::max(0.8, scale - 0.05);
    if (inside && LeftPressed(w)) OpenUrl(w, url, "the social button");
}

bool SocialButton::pointerInside() const {
    engine::World& w = world();
    return InsideSprite(w, sprite, x, y, scale, w.mouseRoomX(), w.mouseRoomY());
}

void SocialButton::onDraw() {
    if (sprite >= 0) world().renderer().drawSprite(sprite, 0, x, y, scale, scale, 0, engine::kWhite, imageAlpha);
}

// The corner is the view's: the title room's camera zoom hides the room's own corner.
void UpdatesButton::place() {
    const engine::View& v = world().view();
    x = v.right() - 60;
    y = v.bottom() - 60;
}

void UpdatesButton::onCreate() {
    engine::World& w = world();
    place();
    sprite = w.sprites().find("sprite_news_button");
    imageAlpha = 0.8;
    url = Link(w, "news");
}

void UpdatesButton::onStep() {
    engine::World& w = world();
    // Placed again each step and before the pointer test, so that the test uses the view's present
    // corner.
    place();
    const bool inside = pointerInside();
    if (inside != hovered) {
        imageAlpha = inside ? 1 : 0.8;
        scale = inside ? 1 : 0.9;
    }
    hovered = inside;
    if (!inside || !LeftPressed(w)) return;
    if (url.empty()) {
        Log(w, "Link: no address set for the news page");
    } else if (!Game::Of(w).services.store->overlayWebPage(url)) {
        Log(w, "UpdatesButton: the store's overlay did not open");
    }
}

bool UpdatesButton::pointerInside() const {
    engine::World& w = world();
    return InsideSprite(w, sprite, x, y, scale, w.mouseRoomX(), w.mouseRoomY());
}

void UpdatesButton::onDraw() {
    if (sprite >= 0) world().renderer().drawSprite(sprite, 0, x, y, scale, scale, 0, engine::kWhite, imageAlpha);
}

// --- sharing ---

namespace {

void OpenPost(engine::World& w, const std::string& text) {
    const std::string host = Link(w, "twitterHost");
    const std::string url = host.empty() ? "" : host + "/intent/tweet?text=" + UrlEncode(text);
    // A browser build opens the post in the page's parent frame: the page's browser.
    if (Browser(w)) Log(w, "Share: the post opens in the page's parent frame");
    OpenUrl(w, url, "the share post");
}

}  // namespace

void ShareGame(engine::World& w) { OpenPost(w, "Play Bristle Brawl on Steam!"); }

std::string ShareScoreText(engine::World& w, int kills) {
    // Zero and one have their own lines because the phrases below speak of several wolves.
    if (kills <= 0) return "Got killed by the first wolf I faced! A+++";
    if (kills == 1) return "Completely destroyed that one wolf!";
    std::string text = w.random().choose<std::string>(
        {"Those %1 wolves didn't know what hit them!", "%1 wolves just got their asses kicked!",
         "%1 wolves are not coming home for dinner.", "%1 wolves just became the best fur coats around!",
         "%1 wolves got served!", "%1 wolves should have gone vegan!"});
    // Every phrase must contain "%1": without it find returns npos and replace throws. Only the
    // first one is filled in.
    text.replace(text.find("%1"), 2, std::to_string(kills));
    return text;
}

void ShareScoreFromGame(engine::World& w, int kills, int /*best*/) {
    const std::string link = Link(w, Browser(w) ? "webGameLink" : "gameLink");
    // The text is passed unencoded, since OpenPost encodes it whole; encoding it here would do so
    // twice. The "#" must be encoded there, or a browser would cut the query at it.
    OpenPost(w, ShareScoreText(w, kills) + " " + link + "  " + Link(w, "imageLink") + " #BristleBrawl");
}

}  // namespace game
