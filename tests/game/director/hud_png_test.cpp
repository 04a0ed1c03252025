// The HUD as drawn: the face, the bacon bar, the kill count and the combo text, read back
// from the frame. BB_HUD_PNG names a folder to keep the pictures in.
#include <cstdlib>
#include <filesystem>

#include "director_fixture.h"
#include "support/tempdir.h"

namespace director_test {
namespace {

bool Pink(engine::Rgba p) { return p.r > 200 && p.g > 120 && p.g < 200 && p.b > 130 && p.r - p.g > 40; }
bool Bacon(engine::Rgba p) { return p.r > 170 && p.g < 120 && p.b < 90; }

TEST(HudPicture, FacesBaconAndComboAsDrawn) {
    TestGame t(TestStart::Direct(game::Room::Game, "default").atRoomSize());
    game::Player* pig = t->first<game::Player>();
    ASSERT_NE(pig, nullptr);
    testing_support::TempDir out;
    const char* keep = std::getenv("BB_HUD_PNG");
    engine::Renderer& r = t->renderer();
    auto shot = [&](const std::string& name) {
        t->step(1);
        ASSERT_TRUE(r.savePng((out.path() / name).string()));
        if (keep) { EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / name).string())); }
    };
    auto baconBits = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += Bacon(r.readPixel(114 + i * 17 + 6, 64)) ? 1 : 0;
        return n;
    };
    Kills(*t, 7);
    shot("hud_hp10.png");
    EXPECT_TRUE(Pink(r.readPixel(64, 44)));  // the face's forehead
    EXPECT_EQ(baconBits(), 10);

    game::SetHp(*pig, 5);
    shot("hud_hp5.png");
    EXPECT_EQ(baconBits(), 5);

    for (int i = 0; i < 25; ++i) game::ComboAddHit(*t);
    shot("hud_combo25.png");
    // Red combo text under the kill counter, right-aligned at the right edge and tilted.
    int red = 0;
    for (int y = 150; y < 320; y += 2)
        for (int x = 900; x < 1280; x += 2) {
            const engine::Rgba p = r.readPixel(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60;
        }
    EXPECT_GT(red, 20);

    game::SetHp(*pig, 0);
    shot("hud_hp0.png");
    EXPECT_EQ(baconBits(), 0);
    EXPECT_FALSE(Pink(r.readPixel(64, 44)));  // the dead face is grey
}

}  // namespace
}  // namespace director_test
