// A contact sheet of the pig's 35 pose frames with the strike boxes the chooser makes for
// each strike pose, drawn headless and saved as a PNG (also to $BB_PIG_SHEET when set).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/collision.h"
#include "fighter_fixture.h"
#include "game/fighter/PlayerConfig.h"

using namespace game;
using fighter_test::FighterTest;

namespace {

struct PoseSetup {
    int frame;  // the strike pose it gives
    int startFrame;
    bool duck, air, slam, flip;
    int lastStrike, dir, turnsInRow;
    double vSpeed;
    int vertDir;
    int gap;
};

const PoseSetup kStrikePoses[] = {
    {2, 3, false, false, false, false, 3, 1, 0, 0, 0, 100},
    {3, 1, false, false, false, false, 0, 1, 0, 0, 0, 100},
    {4, 2, false, false, false, false, 2, 1, 0, 0, 0, 100},
    {5, 1, false, false, false, false, 0, -1, 2, 0, 0, 100},
    {10, 12, true, false, false, false, 0, 1, 0, 0, 0, 100},
    {13, 8, false, true, false, false, 0, 1, 0, -2, 0, 100},
    {14, 12, true, false, false, false, 0, 1, 0, 0, 1, 100},
    {15, 12, true, false, false, false, 14, 1, 0, 0, 1, 100},
    {16, 8, false, true, false, false, 0, 1, 0, -2, -1, 100},
    {19, 18, false, true, true, false, 0, 1, 0, -14, 1, 100},
    {27, 4, false, false, false, false, 4, 1, 0, 0, 0, 100},
    {28, 8, false, true, false, false, 0, -1, 0, -2, 0, 100},
    {29, 12, true, false, false, false, 19, -1, 0, 0, 0, 10},
    {33, 27, false, false, false, false, 27, 1, 0, 0, 0, 100},
    {34, 34, false, true, false, true, 34, 1, 0, 6, -1, 100},
};

// Strike boxes relative to the pig's origin, per pose frame.
using Boxes = std::vector<std::vector<std::array<double, 8>>>;

// Draws the sheet on the GUI layer, over the room and the fight's own GUI.
class SheetDrawer : public engine::Instance {
    BB_OBJECT(SheetDrawer, engine::Instance)
    Boxes boxes;
    int pigSprite = -1;
    void onCreate() override { depth = -5000; }
    void onDraw() override {}
    void onDrawGui() override {
        engine::World& w = world();
        engine::Renderer& r = w.renderer();
        const engine::View v{};
        r.setAlpha(1);
        r.setColor(engine::Rgb(0xf2ece0));
        r.drawRect(v.x, v.y, v.x + v.w, v.y + v.h, false);
        const engine::SpriteInfo* info = w.sprites().info(pigSprite);
        constexpr double kCell = 140, kRowH = 172, kScale = 0.45;
        engine::TextStyle label;
        label.font = w.fonts().font(engine::Face::Latin, 20);
        label.colour = {43, 29, 26};
        for (int f = 0; f < 35; ++f) {
            const double cx = v.x + 10 + kCell * (f % 9) + kCell / 2;
            const double cy = v.y + 20 + kRowH * (f / 9) + kRowH / 2;
            r.setColor(engine::Rgb(0xd8d0c0));
            r.drawRect(cx - kCell / 2 + 2, cy - kRowH / 2 + 2, cx + kCell / 2 - 2, cy + kRowH / 2 - 2, true);
            r.drawSprite(pigSprite, f, cx, cy, kScale, kScale);
            if (info) {
                // The body mask, in blue.
                r.setColor(engine::Rgb(0x3060d0));
                r.drawRect(cx + (info->mask.left - info->xorigin) * kScale, cy + (info->mask.top - info->yorigin) * kScale,
                           cx + (info->mask.right - info->xorigin) * kScale,
                           cy + (info->mask.bottom - info->yorigin) * kScale, true);
            }
            r.setColor(engine::Rgb(0xc0282d));
            for (const auto& c : boxes[static_cast<std::size_t>(f)]) {
                for (int k = 0; k < 4; ++k) {
                    const int n = (k + 1) % 4;
                    r.drawLine(cx + c[2 * k] * kScale, cy + c[2 * k + 1] * kScale, cx + c[2 * n] * kScale,
                               cy + c[2 * n + 1] * kScale, 2);
                }
            }
            // The origin: the point placed on the ground line.
            r.setColor(engine::Rgb(0x2b1d1a));
            r.drawLine(cx - 5, cy, cx + 5, cy, 1);
            r.drawLine(cx, cy - 5, cx, cy + 5, 1);
            w.drawText(cx - kCell / 2 + 6, cy - kRowH / 2 + 4, std::to_string(f), label);
        }
    }
};

}  // namespace

TEST_F(FighterTest, ContactSheetOfEveryPoseWithItsStrikeBoxes) {
    Boxes boxes(35);
    for (const PoseSetup& s : kStrikePoses) {
        SCOPED_TRACE(s.frame);
        poseBefore({s.startFrame, s.duck, s.air, s.slam, s.flip, s.lastStrike, s.dir, s.turnsInRow, s.vSpeed, false,
                    s.gap});
        Player& p = *pig;
        const std::uint64_t before = lastSerial();
        PlayerDoStrike(p, 1, s.vertDir);
        ASSERT_EQ(p.pose(), s.frame);
        const auto made = strikesSince(before);
        ASSERT_FALSE(made.empty());
        for (PlayerStrike* st : made) {
            EXPECT_EQ(st->idx, s.frame);
            ASSERT_TRUE(w().hasMask(*st));
            auto c = w().boxOf(*st).corners();
            for (int k = 0; k < 4; ++k) {
                c[2 * k] -= p.x;
                c[2 * k + 1] -= p.y;
            }
            // The main strike lies ahead of the pig, which faces right.
            if (st == made.front()) {
                const engine::Obb b = w().boxOf(*st);
                EXPECT_GT(b.cx, p.x);
            }
            boxes[static_cast<std::size_t>(s.frame)].push_back(c);
        }
    }
    for (PlayerStrike* old : w().all<PlayerStrike>()) old->destroy();
    pig->visible = false;
    pig->controllable = false;
    SheetDrawer& sheet = w().create<SheetDrawer>(0, 0);
    sheet.boxes = boxes;
    sheet.pigSprite = w().sprites().find("sprite_pig");
    ASSERT_GE(sheet.pigSprite, 0);
    t->step(1);

    testing_support::TempDir out;
    const std::filesystem::path png = out.path() / "pig_sheet.png";
    ASSERT_TRUE(w().renderer().savePng(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    if (const char* extra = std::getenv("BB_PIG_SHEET")) {
        EXPECT_TRUE(w().renderer().savePng(extra));
    }
}

TEST_F(FighterTest, TheFrameViewerHoldsOnePigPerFrameOnlyInDeveloperMode) {
    const int before = w().count<Player>();
    w().create<PlayerConfig>(0, 0);
    EXPECT_EQ(w().count<Player>(), before);  // off in every build
    cfg().edition.dev = true;
    PlayerConfig& viewer = w().create<PlayerConfig>(0, 0);
    cfg().edition.dev = false;
    ASSERT_EQ(viewer.shown.size(), 35u);
    t->step(20);
    for (const auto& s : viewer.shown) {
        Player* p = w().get<Player>(s.pig);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pose(), s.frame);
        EXPECT_EQ(p->y, s.y);
        EXPECT_EQ(p->dir, 1);
    }
    // A grid 184 px apart from (92, top + 92).
    EXPECT_EQ(viewer.shown[0].x, 92);
    EXPECT_EQ(viewer.shown[1].x, 92 + 184);
    EXPECT_GT(viewer.shown[34].y, viewer.shown[0].y);
}
