// Typed routing: collision handlers by pair of object types, asynchronous results by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class Body : public Instance {
    BB_OBJECT(Body, Instance)
public:
    Log* log = nullptr;
    std::string tag;
    void note(const std::string& s) { log->push_back(tag + ":" + s); }
};
class Wolf : public Body {
    BB_OBJECT(Wolf, Body)
};
class Pig : public Body {
    BB_OBJECT(Pig, Body)
    void touchWolf(Wolf& w) { note("wolf " + w.tag); }
};
class Strike : public Body {
    BB_OBJECT(Strike, Body)
};
class HeavyStrike : public Strike {
    BB_OBJECT(HeavyStrike, Strike)
};

int Box(World& w) {
    SpriteInfo info;
    info.name = "box";
    info.width = info.height = 10;
    info.xorigin = info.yorigin = 5;
    return w.sprites().addSolid(info, kWhite);
}

template <class T>
T& Make(World& w, Log& log, const std::string& tag, double x, int sprite) {
    auto& i = w.create<T>(x, 0);
    i.log = &log;
    i.tag = tag;
    i.sprite = sprite;
    return i;
}

}  // namespace

TEST(CollisionRoutes, PairsOfTypesMatchTheirChildrenAndNearerAncestorsOverride) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    const int box = Box(w);
    Log log;
    w.onCollision<Pig, Wolf>(&Pig::touchWolf);
    w.onCollision<Pig, Strike>([](Pig& p, Strike& s) { p.note("strike " + s.tag); });
    w.onCollision<Pig, HeavyStrike>([](Pig& p, HeavyStrike& s) { p.note("heavy " + s.tag); });
    w.onCollision<Body, Strike>([](Body& b, Strike& s) { b.note("body-strike " + s.tag); });
    w.onCollision<Wolf, Strike>([](Wolf& b, Strike& s) { b.note("wolf-strike " + s.tag); });
    // Registering a pair again (as every create event might) keeps the first handler.
    w.onCollision<Pig, Wolf>([](Pig& p, Wolf&) { p.note("second handler"); });

    Make<Pig>(w, log, "pig", 0, box);
    Make<Wolf>(w, log, "wolf", 2, box);
    Make<HeavyStrike>(w, log, "heavy", 4, box);
    Make<Body>(w, log, "body", 6, box);
    Make<Strike>(w, log, "far", 100, box);  // overlaps nobody
    w.step(1);
    // Selves in creation order, their partners in creation order, then handlers in
    // registration order. Pig's own (Pig, Strike) overrides (Body, Strike); Wolf's too.
    // Strikes and walls have no handlers of their own: nothing runs with them as self.
    const Log want = {"pig:wolf wolf",        "pig:strike heavy", "pig:heavy heavy",
                      "wolf:wolf-strike heavy", "body:body-strike heavy"};
    EXPECT_EQ(log, want);
    log.clear();
    w.step(1);
    EXPECT_EQ(log, want);  // every frame of overlap
}

TEST(CollisionRoutes, AHandlerMayDestroyEitherSideOrCreateMore) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    const int box = Box(w);
    Log log;
    w.onCollision<Pig, Strike>([&](Pig& p, Strike& s) {
        p.note("hit " + s.tag);
        s.destroy();
        // A new strike in the same place takes part from the next frame's collisions.
        Make<Strike>(p.world(), log, s.tag + "+", s.x, s.sprite);
    });
    w.onCollision<Pig, Strike>([](Pig& p, Strike&) { p.note("never: first registration stands"); });
    w.onCollision<Pig, HeavyStrike>([](Pig& p, HeavyStrike&) { p.note("never: the strike is gone"); });
    Make<Pig>(w, log, "pig", 0, box);
    Make<HeavyStrike>(w, log, "a", 2, box);
    Make<Strike>(w, log, "b", 3, box);
    w.step(1);
    EXPECT_EQ(log, (Log{"pig:hit a", "pig:hit b"}));
    log.clear();
    w.step(1);
    EXPECT_EQ(log, (Log{"pig:hit a+", "pig:hit b+"}));
    EXPECT_EQ(w.count<Strike>(), 2);
}

TEST(CollisionRoutes, InACrowdPairsGoOutInCreationOrderAndNoneIsLost) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only", 400, 400});
    w.start(0);
    const int box = Box(w);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    w.onCollision<Body, Body>([&](Body& a, Body& b) { seen.push_back({a.serial(), b.serial()}); });
    // Creation numbers past 255 and crowded cells: many pairs, spread over cells.
    std::vector<Body*> crowd;
    for (int i = 0; i < 400; ++i) {
        auto& b = w.create<Body>(w.random().random(200), w.random().random(200));
        b.sprite = box;
        crowd.push_back(&b);
    }
    w.step(1);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> want;
    for (Body* a : crowd)
        for (Body* b : crowd)
            if (a != b && Overlaps(w.boxOf(*a), w.boxOf(*b))) want.push_back({a->serial(), b->serial()});
    std::sort(want.begin(), want.end());
    ASSERT_GT(want.size(), 500u);
    EXPECT_EQ(seen, want);
}

namespace {
class Listener : public Instance {
    BB_OBJECT(Listener, Instance)
public:
    Log* log = nullptr;
    std::string tag;
    void heard(const AsyncEvent& e) { log->push_back(tag + ":" + AsyncKindName(e.kind) + ":" + e.data.dump()); }
};
}  // namespace

TEST(AsyncRoutes, AResultReachesOnlyTheSubscribersOfItsKindInCreationOrder) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    Log log;
    auto make = [&](const std::string& tag) -> Listener& {
        auto& l = w.create<Listener>(0, 0);
        l.log = &log;
        l.tag = tag;
        return l;
    };
    Listener& a = make("a");
    Listener& b = make("b");
    Listener& deaf = make("deaf");
    Listener& gone = make("gone");
    // b subscribes first, but a is older: a hears first.
    b.subscribe(AsyncKind::Http, &Listener::heard);
    a.subscribe(AsyncKind::Http, &Listener::heard);
    a.subscribe(AsyncKind::Social, &Listener::heard);
    gone.subscribe(AsyncKind::Http, &Listener::heard);
    (void)deaf;
    w.async().post({AsyncKind::Http, 1});
    w.async().post({AsyncKind::Social, 2});
    w.async().post({AsyncKind::Network, 3});  // nobody asked
    w.async().post({AsyncKind::Http, 4});
    gone.destroy();
    w.step(1);
    EXPECT_EQ(log, (Log{"a:http:1", "b:http:1", "a:social:2", "a:http:4", "b:http:4"}));
    EXPECT_EQ(w.subscriberCount(AsyncKind::Http), 2);

    log.clear();
    b.unsubscribe(AsyncKind::Http);
    a.subscribe(AsyncKind::Http, [&](const AsyncEvent&) { log.push_back("a replaced"); });
    w.suspend(a);  // suspended instances hear nothing, and miss what came meanwhile
    w.async().post({AsyncKind::Http, 5});
    w.step(1);
    EXPECT_TRUE(log.empty());
    w.wake(a);
    w.async().post({AsyncKind::Http, 6});
    w.step(1);
    EXPECT_EQ(log, (Log{"a replaced"}));
}
