// The cross-promotion panel over real HTTP on loopback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/data/ini.h"
#include "game/base/game.h"
#include "game/services/CrossPromo.h"
#include "game/services/promo.h"
#include "support/game_fixture.h"
#include "support/http_server.h"
#include "support/png_bytes.h"

using namespace game;
using testing_support::LogCount;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// The messages go in as raw JSON text, so a caller passes finished objects or nothing: Feed(4, "")
// gives {"mid": 4, "messages": []}, a valid feed with nothing to show.
std::string Feed(int mid, const std::string& messages) {
    return R"({"mid": )" + std::to_string(mid) + R"(, "messages": [)" + messages + "]}";
}

// A panel of the title room, allowed to promote, reading `path` of the server.
CrossPromo& Panel(TestGame& t, const testing_support::TinyHttpServer& server, const std::string& path) {
    // No frame runs between the panel's creation and the return, so a caller can still change a
    // field, as TheMessageTaken does with force, before the panel first acts on its settings.
    t->step(1);
    CrossPromo& p = t->create<CrossPromo>(0, 0);
    p.reqCheck = [] { return true; };
    p.prRoom = t->room();
    p.game = "bb";
    p.platform = "pc";
    p.dataUrl = server.url(path);
    p.imageBase = server.url("/img/");
    return p;
}

bool Settled(TestGame& t, CrossPromo& p) {
    // The answer comes on the network's time: the frames wait a little for it.
    return t.stepUntil(
        [&] {
            // A negative handle means no request is open, which is also true of a panel that has
            // not asked yet; the log count rules that case out. The count covers the whole life of
            // the game, so on a second call it already holds and the wait is for the open requests
            // alone.
            const bool done = p.request < 0 && p.imageRequest < 0 && LogCount(*t, "CrossPromo: data request") > 0;
            // Frames here run faster than the network, so each unfinished look gives up 2 ms of
            // real time. Over 1500 frames that is about 3 seconds, well past the 500 ms timeout
            // the broken-feed test sets.
            if (!done) usleep(2000);
            return done;
        },
        1500, "the feed answered");
}

// Reads the file anew at each call, so it sees what the game has saved and not what the panel
// holds in memory. A missing file or key gives -1, which the tests can tell from any value they
// expect to be written.
double IniReal(TestGame& t, const char* key) {
    engine::IniFile f(t->files());
    f.open("promo.ini");
    return f.readReal("data", key, -1);
}

}  // namespace

// The stored lastMid is 5 and the feed's mid is 9, so the feed itself is new in every row and the
// message decides. An "update" must name this game and other types must name another one; the
// platform must be "all" or "pc"; id 7 is above 5 and passes, id 2 does not. The forced row breaks
// all three rules at once and is still taken.
TEST(CrossPromo, TheMessageTaken) {
    struct Row {
        const char* what;
        std::string message;
        bool force;
        bool taken;
        // An empty line means the row makes no claim about the log, as for an old id, which is
        // refused without a checked message.
        const char* line;
    } rows[] = {
        {"news of this game", R"({"id": 7, "platform": "pc", "type": "update", "game": "bb", "text": "new wolves"})", false,
         true, ""},
        {"news of another game", R"({"id": 7, "platform": "pc", "type": "update", "game": "other", "text": "x"})", false,
         false, "CrossPromo: Failed game check"},
        {"another game promoted", R"({"id": 7, "platform": "all", "type": "twitter", "game": "other", "text": "x"})",
         false, true, ""},
        {"this game promoted to itself", R"({"id": 7, "platform": "all", "type": "promo", "game": "bb", "text": "x"})",
         false, false, "CrossPromo: Failed game check"},
        {"another platform", R"({"id": 7, "platform": "phone", "type": "promo", "game": "other", "text": "x"})", false,
         false, "CrossPromo: Failed platform check"},
        {"an old message", R"({"id": 2, "platform": "all", "type": "promo", "game": "other", "text": "x"})", false, false,
         ""},
        {"an id given as text", R"({"id": "7", "platform": "all", "type": "promo", "game": "other", "text": "x"})", false,
         false, ""},
        {"a platform given as a number", R"({"id": 7, "platform": 1, "type": "promo", "game": "other", "text": "x"})",
         false, false, "CrossPromo: Failed platform check"},
        {"forced", R"({"id": 1, "platform": "phone", "type": "update", "game": "other", "text": "x"})", true, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing_support::TinyHttpServer server({{"/promo.json", Feed(9, r.message)}});
        TestGame t(TestStart::Direct(Room::Start, "default"));
        {
            // The inner scope closes the stream, so the stored mid is on disk before the panel
            // exists and can read it.
            std::ofstream ini(t.dir.path() / "promo.ini");
            ini << "[data]\nlastMid=5\n";
        }
        CrossPromo& p = Panel(t, server, "/promo.json");
        p.force = r.force;
        ASSERT_TRUE(Settled(t, p));
        EXPECT_EQ(p.hasData, r.taken);
        if (*r.line) {
            EXPECT_GE(LogCount(*t, r.line), 1);
        }
        // Taken or not, the feed is remembered.
        EXPECT_EQ(IniReal(t, "lastMid"), 9);
        // The prepared file holds no lastLoad, so a positive value can only have been written
        // during this load.
        EXPECT_GT(IniReal(t, "lastLoad"), 0);
    }
}

// The message's id 6 is newer than the stored 5 and it promotes another game for all platforms, so
// the feed's own mid, equal to the stored one, is what holds it back.
TEST(CrossPromo, TheSameFeedAgainShowsNothing) {
    testing_support::TinyHttpServer server(
        {{"/promo.json", Feed(5, R"({"id": 6, "platform": "all", "type": "x", "game": "o", "text": "x"})")}});
    TestGame t(TestStart::Direct(Room::Start, "default"));
    {
        std::ofstream ini(t.dir.path() / "promo.ini");
        ini << "[data]\nlastMid=5\n";
    }
    CrossPromo& p = Panel(t, server, "/promo.json");
    ASSERT_TRUE(Settled(t, p));
    EXPECT_FALSE(p.hasData);
    EXPECT_EQ(LogCount(*t, "CrossPromo: Failed MID check (5)"), 1);
}

// The bodies go wrong at different depths: text that is no JSON, JSON that is no object, a mid
// given as text, and messages that are an object instead of an array. All must end the same way as
// a load that brings no answer.
TEST(CrossPromo, BrokenFeedsPutThePanelAway) {
    const std::pair<const char*, std::string> rows[] = {
        {"/notjson", "this is no feed"},
        {"/array", "[1, 2, 3]"},
        {"/types", R"({"mid": "9", "messages": []})"},
        {"/nomessages", R"({"mid": 9, "messages": {}})"},
        {"/missing", ""},
        {"/stall", ""},
    };
    for (const auto& [path, body] : rows) {
        SCOPED_TRACE(path);
        std::map<std::string, std::string> routes;
        // The two paths with an empty body get no route, so what the server does with an unrouted
        // path is the case under test.
        if (!body.empty()) routes[path] = body;
        testing_support::TinyHttpServer server(routes);
        TestGame t(TestStart::Direct(Room::Start, "default"));
        // The short limits make a request without an answer fail after half a second, inside the
        // time Settled allows.
        t->http().setOptions({.connectTimeoutMs = 500, .totalTimeoutMs = 500, .maxRedirects = 0});
        CrossPromo& p = Panel(t, server, path);
        ASSERT_TRUE(Settled(t, p));
        EXPECT_EQ(LogCount(*t, "CrossPromo: failed to load " + p.dataUrl), 1);
        EXPECT_EQ(p.state, CrossPromo::State::Gone);
        EXPECT_FALSE(p.hasData);
        // The failure leaves the check alarm running with one frame already counted off, so a
        // panel that is Gone still has a check ahead of it.
        EXPECT_EQ(p.alarm[CrossPromo::kCheckAlarm], 60 - 1);
        // Unlike a refused message, a failed load must not be remembered, or the next attempt
        // would be held back as if this one had succeeded.
        EXPECT_EQ(IniReal(t, "lastLoad"), -1);  // nothing written
    }
}

// The image name is encoded as a single path part before it joins imageBase: the space becomes %20
// and the slash %2F, so a route with a plain slash would not match.
TEST(CrossPromo, ImagesBySize) {
    const std::string msg = R"({"id": 3, "platform": "all", "type": "promo", "game": "o", "image": "a b/c.png", "text": "fallback"})";
    struct Row {
        const char* what;
        std::string png;  // served as "/img/a%20b%2Fc.png"; empty: not served
        bool image, text;
    } rows[] = {
        {"a big image", testing_support::PngBytes(300, 150), true, false},
        {"a 100-pixel image is dropped", testing_support::PngBytes(100, 100), false, false},
        {"a failed image falls back to the text", "", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::map<std::string, std::string> routes{{"/promo.json", Feed(4, msg)}};
        if (!r.png.empty()) routes["/img/a%20b%2Fc.png"] = r.png;
        testing_support::TinyHttpServer server(routes);
        TestGame t(TestStart::Direct(Room::Start, "default"));
        // A banner stands before the panel comes, so the count below shows whether the panel
        // cleared it: an image removes it, a text or a dropped message leaves it.
        t->create<Banner>(0, 0);
        CrossPromo& p = Panel(t, server, "/promo.json");
        ASSERT_TRUE(Settled(t, p));
        EXPECT_EQ(p.image >= 0, r.image);
        EXPECT_EQ(p.hasData, r.image || r.text);
        EXPECT_EQ(t->count<Banner>(), r.image ? 0u : 1u);
        if (r.image) {
            // The picture is scaled to a width of 768 - 40 = 728 and keeps its proportions, so 300
            // by 150 becomes 728 by 364.
            EXPECT_DOUBLE_EQ(p.blockHeight, 150 * (768 - 40) / 300.0);
        }
        // The small picture arrives intact but is refused, and the message goes with it: its text
        // is not used, unlike in the row where the image cannot be loaded.
        if (!r.image && !r.text) {
            EXPECT_EQ(LogCount(*t, "CrossPromo: Failed image load"), 1);
        }
    }
}

TEST(CrossPromo, LoadsAreSpacedAnHourApart) {
    testing_support::TinyHttpServer server({{"/promo.json", Feed(4, "")}});
    TestGame t(TestStart::Direct(Room::Start, "default"));
    CrossPromo& p = Panel(t, server, "/promo.json");
    ASSERT_TRUE(Settled(t, p));
    // The first load has just set lastLoad, so each of the five direct calls falls within the hour
    // and logs its refusal.
    for (int i = 0; i < 5; ++i) p.check();
    EXPECT_EQ(LogCount(*t, "CrossPromo: data request"), 1);
    EXPECT_EQ(LogCount(*t, "CrossPromo: no request"), 5);
    // A last load written in the future does not hold the next one back.
    p.lastLoad += 10;
    p.check();
    EXPECT_EQ(LogCount(*t, "CrossPromo: data request"), 2);
    // Without an address there is no request at all.
    p.dataUrl.clear();
    // Zero puts the last load far in the past, so the hour is not what stops this check.
    p.lastLoad = 0;
    p.check();
    EXPECT_EQ(LogCount(*t, "CrossPromo: data request"), 2);
}

TEST(CrossPromo, ClosedByItsIconItStaysAway) {
    testing_support::TinyHttpServer server(
        {{"/promo.json", Feed(4, R"({"id": 3, "platform": "all", "type": "promo", "game": "o", "text": "meet the wolves", "url": "https://maker.example/wolves"})")}});
    TestGame t(TestStart::Direct(Room::Start, "default"));
    CrossPromo& p = Panel(t, server, "/promo.json");
    ASSERT_TRUE(Settled(t, p));
    ASSERT_TRUE(t.stepUntil([&] { return p.state == CrossPromo::State::Shown; }, 200, "the panel shown"));
    EXPECT_EQ(p.showTimes, 1);
    // The icon sits flush with the panel's right edge but is set down from the top by the pad, so
    // its centre needs the pad in y only.
    const double ix = p.left + p.width - p.iconSize / 2, iy = p.top + p.pad + p.iconSize / 2;
    const engine::View& v = t->view();
    t->input().injectMouseMove(v.toScreenX(ix), v.toScreenY(iy));
    t->input().injectMouseButton(1, true);
    // A frame has to run while the button is down, or the press and release would fall together
    // between two frames.
    t->step(1);
    t->input().injectMouseButton(1, false);
    ASSERT_TRUE(t.stepUntil([&] { return p.state == CrossPromo::State::Gone; }, 120, "the panel gone"));
    EXPECT_FALSE(p.hasData);
    EXPECT_GT(IniReal(t, "lastShow"), 0);
    // The next checks find the same feed: nothing comes back.
    p.lastLoad = 0;
    p.check();
    ASSERT_TRUE(Settled(t, p));
    // Gives a panel that wrongly came back time to show itself.
    t->step(100);
    EXPECT_FALSE(p.hasData);
    EXPECT_EQ(LogCount(*t, "CrossPromo: Failed MID check (4)"), 1);
}
