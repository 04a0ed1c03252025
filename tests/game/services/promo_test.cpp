// The banner, the promotion icon, the news button, the share posts and UrlEncode.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/services/promo.h"
#include "platform/local_browser.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"
#include "support/recording_analytics.h"

using namespace game;
using testing_support::LogCount;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// The links of this test machine, as the player's "services.ini" would give them.
void WriteLinks(TestGame& t) {
    std::ofstream out(t.dir.path() / kLinksFile);
    out << "[links]\n"
           "banner0=https://maker.example/dev\n"
           "banner1=https://store.example/app/1001\nbanner1App=1001\n"
           "banner4=https://store.example/app/1004\nbanner4App=1004\n"
           "mobileStoreHost=https://apps.example\n"
           "promo0=com.example.one\npromo1=com.example.two\npromo2=com.example.three\n"
           "twitterHost=https://x.example\n"
           "gameLink=https://store.example/app/bb\nimageLink=https://img.example/bb.png\n"
           "news=https://store.example/news/bb\n"
           "social=https://posts.example/maker\nsocialStore=https://apps.example/dev/maker\n";
}

// The cast is to a reference, so a service of another type throws std::bad_cast instead of giving
// a null pointer.
platform::LocalBrowser& BrowserOf(TestGame& t) { return dynamic_cast<platform::LocalBrowser&>(*t->services.browser); }
platform::LocalStore& StoreOf(TestGame& t) { return dynamic_cast<platform::LocalStore&>(*t->services.store); }

// The pointer over an instance's place, and a left press there.
void PressAt(TestGame& t, double x, double y) {
    // Takes room coordinates, while injected input is in screen ones. The press and the release
    // each get a frame of their own, so both are seen by the time this returns.
    const engine::View& v = t->view();
    t->input().injectMouseMove(v.toScreenX(x), v.toScreenY(y));
    t->input().injectMouseButton(1, true);
    t->step(1);
    t->input().injectMouseButton(1, false);
    t->step(1);
}

}  // namespace

// Letters, digits and - _ . ! * ' ( ) stay as they are and the rest is escaped byte by byte. A
// space becomes %20 and not a plus, and the tilde is escaped too. The accented letter is two bytes
// in UTF-8, c3 and a9, and so gives two escapes; bytes above 7f must not be treated as negative
// numbers on the way.
TEST(Promo, UrlEncode) {
    const std::pair<const char*, const char*> rows[] = {
        {"A+++ 5/5", "A%2B%2B%2B%205%2F5"},
        {"~", "%7E"},
        {"a\nb", "a%0Ab"},
        {"Play Bristle Brawl on Steam!", "Play%20Bristle%20Brawl%20on%20Steam!"},
        {"it's (*fine*)-_.", "it's%20(*fine*)-_."},
        {"\"#$%&,:;<=>?@[\\]^`{|}", "%22%23%24%25%26%2C%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
        {"\x7f", "%7F"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, want] : rows) EXPECT_EQ(UrlEncode(text), want) << text;
}

TEST(Promo, TheSharePosts) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    WriteLinks(t);
    // With no kills the text tells of the first wolf. The text, both links and the hashtag are
    // encoded together as one value, including the double space before the image link.
    ShareScoreFromGame(*t, 0, 9);
    ShareScoreFromGame(*t, 1, 0);
    ShareGame(*t);
    const auto& opened = BrowserOf(t).opened();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://x.example/intent/tweet?text=" +
                             UrlEncode("Got killed by the first wolf I faced! A+++ https://store.example/app/bb  "
                                       "https://img.example/bb.png #BristleBrawl"));
    // The boast must start right behind the first equals sign, the one of "?text=". A text that is
    // not found gives npos, which also fails the comparison.
    EXPECT_EQ(opened[1].find(UrlEncode("Completely destroyed that one wolf! ")), opened[1].find("=") + 1);
    EXPECT_EQ(opened[2], "https://x.example/intent/tweet?text=Play%20Bristle%20Brawl%20on%20Steam!");
    // A boast of many kills names the count in one of its texts.
    for (int i = 0; i < 12; ++i) EXPECT_NE(ShareScoreText(*t, 37).find("37 wolves"), std::string::npos);
}

// No links file is written here. asked() is checked rather than opened(), so the browser must not
// even be approached, and the two log lines are one for each call.
TEST(Promo, AnEmptyLinkOpensNothing) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    ShareGame(*t);
    EXPECT_FALSE(OpenLink(*t, "news"));
    EXPECT_TRUE(BrowserOf(t).asked().empty());
    EXPECT_EQ(LogCount(*t, "Link: no address set for"), 2);
}

TEST(Promo, ThePromotionIcon) {
    TestGame t(TestStart::Direct(Room::Start, "mobile"));
    WriteLinks(t);
    std::vector<std::string> urls;
    // Three promotions are set, so the fourth icon shows that the choice wraps round to the first.
    for (int i = 0; i < 4; ++i) {
        ShowPromoIcon(*t);
        urls.push_back(t->all<PromoIcon>().back()->url);
    }
    EXPECT_EQ(urls, (std::vector<std::string>{"https://apps.example/store/apps/details?id=com.example.one",
                                              "https://apps.example/store/apps/details?id=com.example.two",
                                              "https://apps.example/store/apps/details?id=com.example.three",
                                              "https://apps.example/store/apps/details?id=com.example.one"}));
    // The step lets the destroyed icons go, so that the counting below starts from none.
    for (PromoIcon* p : t->all<PromoIcon>()) p->destroy();
    t->step(1);
    ShowPromoIcon(*t);
    ShowPromoIcon(*t);
    // Each call sends one icon off and passes over those already leaving. Two icons therefore give
    // true twice and then false, although both still exist at that moment.
    EXPECT_TRUE(HidePromoIcon(*t));
    EXPECT_TRUE(HidePromoIcon(*t));
    EXPECT_FALSE(HidePromoIcon(*t));  // both are leaving
    ASSERT_TRUE(t.stepUntil([&] { return t->count<PromoIcon>() == 0; }, 120, "the icons gone"));
    // Slid in, a press opens its store page.
    ShowPromoIcon(*t);
    // The slide has to finish before the press, because the icon's place is read once and then
    // clicked.
    t->step(120);
    PromoIcon* icon = t->first<PromoIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->xOff, 120, 2);
    PressAt(t, icon->x, icon->y);
    EXPECT_EQ(BrowserOf(t).opened(), std::vector<std::string>{"https://apps.example/store/apps/details?id=com.example.one"});
    // Not in the portal edition.
    TestGame portal(TestStart::Direct(Room::Start, "vistra"));
    ShowPromoIcon(*portal);
    EXPECT_EQ(portal->count<PromoIcon>(), 0u);
}

TEST(Promo, TheBannerSlidesAwayAndComesBackWithAFreshRow) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    WriteLinks(t);
    Banner& b = t->create<Banner>(0, 0);
    t->step(40);
    EXPECT_NEAR(b.yOff, 0, 1);
    BannersSlideAway(*t);
    t->step(40);
    // The offset is negative when the banner is away and 0 when it stands in place, so a refresh
    // brings it back by setting the target to 0.
    EXPECT_NEAR(b.yOff, -112, 1);
    std::set<int> rows;
    for (int i = 0; i < 12; ++i) {
        const int before = b.bannerIndex;
        // The position is kept from before the refresh because a changed row is moved relative to
        // it: from -112 it goes to -144, not to a fixed height.
        const double y = b.yOff;
        const int count = Cfg(*t).ads.bannerCount;
        BannerUpdate(*t);
        rows.insert(b.bannerIndex);
        EXPECT_EQ(b.yOffTarget, 0);
        EXPECT_EQ(Cfg(*t).ads.bannerCount, count + 1);
        if (b.bannerIndex != before) {
            EXPECT_EQ(b.yOff, y - 32);  // a changed row dips and shakes
            EXPECT_EQ(b.shake, 10);
        } else {
            // Drawing the same row again must not move the banner at all, only count once more in
            // bannerCount.
            EXPECT_EQ(b.yOff, y);
        }
        t->step(2);
    }
    // Twelve refreshes let both rows come up. Row 0 has an address as well but is not drawn here;
    // it appears when asked for by number, as below.
    EXPECT_EQ(rows, (std::set<int>{1, 4}));
    BannerUpdate(*t, 0);
    t->step(2);
    EXPECT_EQ(b.url, "https://maker.example/dev");
    // The links give no app number for row 0, so it stays 0 and the banner has only its address to
    // open.
    EXPECT_EQ(b.steamId, 0);
    EXPECT_EQ(LogCount(*t, "image index: 0"), 1);
    // Only one banner stands.
    t->create<Banner>(0, 0);
    t->step(1);
    EXPECT_EQ(t->count<Banner>(), 1u);
}

// A press on the store edition's banner: the store's overlay where it runs, else the browser.
TEST(Promo, ABannerPressOnTheStoreEdition) {
    for (const bool overlay : {true, false}) {
        SCOPED_TRACE(overlay ? "with the overlay" : "without it");
        TestGame t(TestStart::Direct(Room::Start, "steam"));
        WriteLinks(t);
        StoreOf(t).setInitialised(overlay);
        auto recorder = std::make_unique<testing_support::RecordingAnalytics>();
        // Taken before the recorder is moved. Moving the pointer leaves the object where it is, so
        // the reference holds for as long as the game keeps this analytics service.
        const auto& analytics = recorder->events;
        t->services.analytics = std::move(recorder);
        Banner& b = t->create<Banner>(0, 0);
        t->step(1);
        // Row 1 has an app number and row 0 only an address, so the two take different ways: with
        // the overlay the first opens the store by number and the second opens a url. Without it
        // both go to the browser, in this order.
        for (const int row : {1, 0}) {
            BannerUpdate(*t, row);
            // Lets the dip and shake of a changed row settle before its place is used for the
            // press.
            t->step(60);
            PressAt(t, b.x, b.y - 30);
        }
        const std::vector<std::string> store = StoreOf(t).calls();
        if (overlay) {
            EXPECT_NE(std::find(store.begin(), store.end(), "overlay store 1001"), store.end());
            EXPECT_NE(std::find(store.begin(), store.end(), "overlay url https://maker.example/dev"), store.end());
            EXPECT_TRUE(BrowserOf(t).asked().empty());
        } else {
            EXPECT_EQ(BrowserOf(t).opened(),
                      (std::vector<std::string>{"https://store.example/app/1001", "https://maker.example/dev"}));
            // Only the maker's own page (frame 0) counts as "more games".
            EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Promo:MoreGames:Open"), 1);
        }
        // The click is logged once for each press, whichever way the page opens.
        EXPECT_EQ(LogCount(*t, "a_banner_click"), 2);
    }
}

TEST(Promo, TheNewsButtonOpensTheStoreOverlay) {
    TestGame t(TestStart::Direct(Room::Start, "steam"));
    WriteLinks(t);
    StoreOf(t).setInitialised(true);
    UpdatesButton& news = t->create<UpdatesButton>(150, 150);
    // The position given at creation is overridden: the button places itself by the view's right
    // edge, before any frame has run.
    EXPECT_EQ(news.x, t->view().right() - 60);
    t->step(1);
    PressAt(t, news.x, news.y);
    const auto& calls = StoreOf(t).calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "overlay url https://store.example/news/bb"), calls.end());
}

// The social button links by its picture, shows after its delay, and opens its page.
TEST(Promo, TheSocialButton) {
    const std::pair<const char*, const char*> rows[] = {
        {"sprite_social_store", "https://apps.example/dev/maker"},
        {"sprite_social_main", "https://posts.example/maker"},
        {"sprite_social_second", ""},  // no address set: opens nothing
    };
    for (const auto& [image, url] : rows) {
        SCOPED_TRACE(image);
        TestGame t(TestStart::Direct(Room::Start, "default"));
        WriteLinks(t);
        SocialButton& b = t->create<SocialButton>(400, 300);
        // The picture is set before the first frame because the button derives its address from
        // it.
        b.sprite = t->sprites().find(image);
        t->step(2);
        EXPECT_EQ(b.url, url);
        // The address is known before the button can be seen; 2 frames are too few for the delay
        // and 40 more are enough.
        EXPECT_FALSE(b.visible);
        t->step(40);
        EXPECT_TRUE(b.visible);
        EXPECT_DOUBLE_EQ(b.scale, 0.8);
        PressAt(t, b.x, b.y);
        // The button without an address is pressed as well. Its url is an empty string, whose
        // first character is the terminating zero, so no opened page is expected.
        EXPECT_EQ(BrowserOf(t).opened().size(), *url ? 1u : 0u);
    }
}
