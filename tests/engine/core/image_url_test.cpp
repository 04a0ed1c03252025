// Images downloaded at run time become sprites, answered as "image" events.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/world.h"
#include "support/http_server.h"
#include "support/png_bytes.h"
#include "support/tempdir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Keeps a copy of each image event in arrival order. It subscribes in its create event, so the
// test creates it before asking for any download.
class Listener : public Instance {
    BB_OBJECT(Listener, Instance)
    std::vector<AsyncEvent> got;
    void onCreate() override {
        subscribe(AsyncKind::Image, [this](const AsyncEvent& e) { got.push_back(e); });
    }
};

}  // namespace

TEST(ImageFromUrl, ArrivesAsASpriteOrAFailureInALaterFrame) {
    testing_support::TinyHttpServer server({{"/strip.png", testing_support::PngBytes(16, 8)}, {"/odd.png", testing_support::PngBytes(15, 8)}});
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    auto& l = w.create<Listener>(0, 0);
    // Cutting the 16 px wide strip into 2 frames gives frames 8 px wide; the 4 is the x origin
    // checked below.
    const int good = w.loadImageFromUrl(server.url("/strip.png"), "downloaded", 2, 4, 8);
    const int odd = w.loadImageFromUrl(server.url("/odd.png"), "odd", 2);
    const int missing = w.loadImageFromUrl(server.url("/nothing.png"), "missing");
    // Downloads take real time, so the wait is bounded by a clock and not by a frame count.
    // Results are delivered while the world steps; the loop ends at three of them, or after ten
    // seconds, when the size check fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (l.got.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        w.step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(l.got.size(), 3u);
    // The answers may come in any order, so each is looked up by the id its request returned.
    std::map<int, nlohmann::json> byId;
    for (const auto& e : l.got) {
        EXPECT_EQ(e.kind, AsyncKind::Image);
        byId[e.data["id"].get<int>()] = e.data;
    }
    EXPECT_EQ(byId[good]["status"], 0);
    const int sprite = byId[good]["sprite"].get<int>();
    ASSERT_EQ(sprite, w.sprites().find("downloaded"));
    EXPECT_EQ(w.sprites().info(sprite)->frames, 2);
    EXPECT_EQ(w.sprites().info(sprite)->width, 8);
    EXPECT_EQ(w.sprites().info(sprite)->xorigin, 4);
    EXPECT_EQ(byId[odd]["status"], -1);  // 15 px do not split into 2 frames
    EXPECT_EQ(byId[odd]["sprite"], -1);
    EXPECT_EQ(byId[missing]["status"], -1);  // a 404 is no image
    EXPECT_EQ(w.sprites().find("missing"), -1);
}
