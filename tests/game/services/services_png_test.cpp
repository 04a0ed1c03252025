// The services' screens as drawn: the ad placeholder, the store edition's title room with its
// banner and news button, the promotion panel and the exit popup. BB_SERVICES_PNG names a
// folder to keep the pictures in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/MobileButton.h"
#include "game/services/CrossPromo.h"
#include "game/services/ads.h"
#include "game/services/portal.h"
#include "game/services/promo.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"
#include "support/http_server.h"

using namespace game;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// Each picture is first written to a temporary folder, so saving is tested on a run that keeps
// nothing. The pointer is null when the variable is unset, and the second copy is then skipped.
struct Shots {
    testing_support::TempDir out;
    const char* keep = std::getenv("BB_SERVICES_PNG");
    // A failed ASSERT here returns from take alone, not from the calling test, so the pixel checks
    // after it still run.
    void take(TestGame& t, const std::string& name) {
        engine::Renderer& r = t->renderer();
        ASSERT_TRUE(r.savePng((out.path() / name).string()));
        if (keep) {
            EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / name).string()));
        }
    }
};

// Channels are compared one by one and alpha is ignored. With a tolerance of 40, the gold's red of
// 0xf2 (242) accepts anything from 202 up.
bool Near(engine::Rgba p, int r, int g, int b, int tol = 24) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

}  // namespace

TEST(ServicesPicture, TheAdPlaceholderCoversTheFight) {
    Shots shots;
    TestStart s = TestStart::Direct(Room::Game, "mobile").atRoomSize();
    s.adSystem = platform::AdSystem::Android;
    TestGame t(s);
    t->step(2);
    // The rewarded ad has to be marked as loaded before it is asked for; the request must return
    // true for the test to go on.
    testing_support::AdNetwork(*t).setRewardedLoaded(true);
    ASSERT_TRUE(AdsShowRewarded(*t, AdIntent::Revive));
    t->step(2);
    shots.take(t, "ad_placeholder.png");
    engine::Renderer& r = t->renderer();
    EXPECT_TRUE(Near(r.readPixel(8, 8), 24, 20, 38));                  // the cover, corner to corner
    EXPECT_TRUE(Near(r.readPixel(1270, 710), 24, 20, 38));
    EXPECT_TRUE(Near(r.readPixel(580, 276), 0xf2, 0xc1, 0x4e, 40));     // the play button's gold
}

TEST(ServicesPicture, TheStoreEditionsTitleRoom) {
    Shots shots;
    TestGame t(TestStart::Direct(Room::Start, "steam").atRoomSize());
    // A cast to a reference throws when the store is of another type, so the test cannot run on
    // against the wrong one.
    auto& store = dynamic_cast<platform::LocalStore&>(*t->services.store);
    store.setInitialised(true);
    store.setStatsReady(true);
    ASSERT_TRUE(t.stepUntil([&] { return Cfg(*t).services.steam; }, 60, "the store ready"));
    // The game began in this room before the store was ready, so the room is entered again, now
    // with the flag set, before the banner and button are counted.
    t->gotoRoom(RoomIndex(Room::Start));
    t->step(60);
    ASSERT_EQ(t->count<Banner>(), 1u);
    ASSERT_EQ(t->count<UpdatesButton>(), 1u);
    shots.take(t, "store_title.png");
    const Banner& b = *t->first<Banner>();
    EXPECT_NEAR(b.y, t->view().bottom(), 12);
    const UpdatesButton& news = *t->first<UpdatesButton>();
    EXPECT_TRUE(Near(t->renderer().readPixel(static_cast<int>(news.x - 36), static_cast<int>(news.y)), 0xf2, 0xc1, 0x4e, 50));
}

TEST(ServicesPicture, ThePromotionPanel) {
    Shots shots;
    testing_support::TinyHttpServer server(std::map<std::string, std::string>{
        {"/promo.json",
         R"({"mid": 2, "messages": [{"id": 1, "platform": "all", "type": "promo", "game": "other", "text": "Wolves have a new game: try it today"}]})"}});
    TestGame t(TestStart::Direct(Room::Start, "default").atRoomSize());
    t->step(1);
    CrossPromo& p = t->create<CrossPromo>(0, 0);
    p.reqCheck = [] { return true; };
    p.prRoom = t->room();
    p.dataUrl = server.url("/promo.json");
    ASSERT_TRUE(t.stepUntil(
        [&] {
            // The reply arrives over a connection in real time, not in game frames, so each look
            // that finds no panel yet gives it two milliseconds.
            if (p.state != CrossPromo::State::Shown) usleep(2000);
            return p.state == CrossPromo::State::Shown;
        },
        1500, "the panel shown"));
    t->step(2);
    shots.take(t, "promo_panel.png");
    // A tolerance of 8 is tight enough to tell the panel's pale fill from other light colours:
    // blue must lie between 232 and 248.
    EXPECT_TRUE(Near(t->renderer().readPixel(static_cast<int>(p.left + 30), static_cast<int>(p.top + 10)), 255, 250, 240, 8));
}

TEST(ServicesPicture, TheExitPopup) {
    Shots shots;
    TestGame t(TestStart::Direct(Room::Start, "mobile").atRoomSize());
    t->step(30);
    MenuShowExitPopup(*t);
    t->step(40);
    shots.take(t, "exit_popup.png");
    const MenuPopup* popup = t->first<MenuPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ID, "exit");
    // The size is asserted because the loop below indexes the list; item 0 must be the exit button
    // and item 1 the dismiss button.
    ASSERT_EQ(popup->subItems.size(), 2u);
    const char* icons[] = {"sprite_icon_checkmark", "sprite_icon_xmark"};
    const char* mids[] = {"popupExit", "popupDismiss"};
    for (int i = 0; i < 2; ++i) {
        const MobileButton* b = t->get<MobileButton>(popup->subItems[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mid, mids[i]);
        EXPECT_EQ(b->iconSource, t->sprites().find(icons[i]));
        // Two failed lookups could give the same negative index and pass the comparison above, so
        // the index must also be a real one.
        EXPECT_GE(b->iconSource, 0);
    }
}
