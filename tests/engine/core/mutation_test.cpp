// Handlers that destroy and create instances (and hooks and layers) while the world walks
// its lists. Run under AddressSanitizer in the sanitizer build: any walk that keeps a
// pointer or an index into a list that moved shows up there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class Churn : public Instance {
    BB_OBJECT(Churn, Instance)
public:
    int steps = 0, heard = 0, hits = 0;
    void onCreate() override {
        subscribe(AsyncKind::Network, &Churn::onNetwork);
        world().onCollision<Churn, Churn>(&Churn::touch);
    }
    // Each handler destroys a neighbour or itself and makes new ones, enough of them
    // that the instance list and the subscriber lists grow past their capacity (up to
    // a bound, so the churn stays a churn).
    void spawn(int n) {
        for (int k = 0; k < n && world().count<Churn>() < 400; ++k) world().create<Churn>(x + k, y).sprite = sprite;
    }
    void destroyOther() {
        for (Instance* i : world().all(TypeOf<Churn>()))
            if (i != this) {
                i->destroy();
                return;
            }
    }
    void onStep() override {
        ++steps;
        if (serial() % 3 == 0) destroyOther();
        if (serial() % 4 == 0) spawn(3);
        if (serial() % 5 == 0) destroy();
    }
    void onNetwork(const AsyncEvent&) {
        ++heard;
        spawn(2);
        if (serial() % 2 == 0) destroy();
        subscribe(AsyncKind::Network, &Churn::onNetwork);  // replacing itself while it runs
    }
    void touch(Churn& other) {
        ++hits;
        other.destroy();
        spawn(2);
        if (serial() % 2 == 1) destroy();
    }
};

struct Layer : DrawLayer {
    double layerDepth() const override { return -100; }
    void drawLayer() override { ADD_FAILURE() << "a removed layer was drawn"; }
};

class Remover : public Instance {
    BB_OBJECT(Remover, Instance)
public:
    std::unique_ptr<Layer>* layer = nullptr;
    void onDraw() override {
        if (!*layer) return;
        world().removeDrawLayer(layer->get());
        layer->reset();
    }
};

}  // namespace

TEST(Mutation, HandlersDestroyAndCreateWhileTheWorldWalks) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only", 640, 360});
    w.start(0);
    SpriteInfo info;
    info.name = "blob";
    info.width = info.height = 8;
    const int blob = w.sprites().addSolid(info, kWhite);
    for (int i = 0; i < 40; ++i) w.create<Churn>(10 + (i % 8) * 6, 10 + (i / 8) * 6).sprite = blob;

    // Frame hooks that remove themselves, remove a later hook and add new ones.
    int hookRuns = 0;
    std::vector<int> ids;
    ids.push_back(w.addFrameHook([&] {
        ++hookRuns;
        w.removeFrameHook(ids[0]);
        w.removeFrameHook(ids[1]);
        for (int k = 0; k < 20; ++k) ids.push_back(w.addFrameHook([&] { ++hookRuns; }));
    }));
    ids.push_back(w.addFrameHook([&] { ADD_FAILURE() << "a hook removed before its turn ran"; }));

    // A layer whose owner goes during the draw of an instance drawn before it.
    auto layer = std::make_unique<Layer>();
    w.addDrawLayer(layer.get());
    w.create<Remover>(0, 0).layer = &layer;

    int totalHeard = 0, totalHits = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (int k = 0; k < 3; ++k) w.async().post({AsyncKind::Network, {{"frame", frame}}});
        w.step(1);
        for (Churn* c : w.all<Churn>()) {
            totalHeard += c->heard;
            totalHits += c->hits;
        }
        ASSERT_GT(w.count<Churn>(), 0) << "the churn died out at frame " << frame;
    }
    // Everything kept running: the test is about memory, but the churn must have happened.
    EXPECT_GT(totalHeard, 0);
    EXPECT_GT(totalHits, 0);
    EXPECT_EQ(hookRuns, 1 + 20 * 29);  // the first hook once, then its 20 from the next frame
    EXPECT_EQ(layer, nullptr);
}
