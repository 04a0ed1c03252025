// The touch editions' pause button in the fight's top-right corner: a tap on it pauses,
// a tap beside it does not, and it reads "exit" once the pig is down.
#include "director_fixture.h"

#include "game/interface/MobileButton.h"

namespace director_test {
namespace {

// A press and release at a point of the screen layer, where the button is drawn.
void TapGui(TestGame& t, double gx, double gy) {
    const engine::View& v = t->view();
    t->input().injectMouseMove(gx * v.guiScaleX(), gy * v.guiScaleY());
    t->step(1);
    t->input().injectMouseButton(1, true);
    t->step(1);
    t->input().injectMouseButton(1, false);
    t->step(1);
}

TEST(TouchPause, OnlyATapOnTheCornerButtonPauses) {
    struct Case {
        double dx, dy;  // from the button's centre
        bool pauses;
    };
    const Case cases[] = {{0, 0, true}, {12, 12, true}, {-150, 0, false}, {0, 120, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << k.dx << "," << k.dy);
        TestGame t(TestStart::Direct(game::Room::Game, "mobile"));
        engine::World& w = *t;
        t->step(40);  // the button has eased in
        ASSERT_FALSE(game::G(w).pause);
        const double W = w.view().guiW;
        TapGui(t, W - 32 + k.dx, 32 + k.dy);
        EXPECT_EQ(game::G(w).pause, k.pauses);
    }
}

TEST(TouchPause, TheButtonTurnsToExitWhenThePigIsDown) {
    TestGame t(TestStart::Direct(game::Room::Game, "mobile"));
    engine::World& w = *t;
    t->step(40);
    game::MobileButton* b = w.first<game::MobileButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mid, "pause");
    Die(w);
    t->step(2);
    EXPECT_EQ(b->mid, "exit");
}

}  // namespace
}  // namespace director_test
