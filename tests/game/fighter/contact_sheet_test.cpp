// A contact sheet of the pig's 35 pose frames with the strike boxes the chooser makes for
// each strike pose, drawn headless and saved as a PNG (also to $BB_PIG_SHEET when set).
#include <algorithm>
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

// The sheet's grid: nine cells a row, the pig at 0.45 with its origin at the cell's middle.
constexpr double kCell = 140, kRowH = 172, kScale = 0.45;
const engine::Color kPaper = engine::Rgb(0xf2ece0), kBoxRed = engine::Rgb(0xc0282d);
double CellX(int f) { return 10 + kCell * (f % 9) + kCell / 2; }
double CellY(int f) { return 20 + kRowH * (f / 9) + kRowH / 2; }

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
        r.setColor(kPaper);
        r.drawRect(v.x, v.y, v.x + v.w, v.y + v.h, false);
        const engine::SpriteInfo* info = w.sprites().info(pigSprite);
        engine::TextStyle label;
        label.font = w.fonts().font(engine::Face::Latin, 20);
        label.colour = {43, 29, 26};
        for (int f = 0; f < 35; ++f) {
            const double cx = v.x + CellX(f);
            const double cy = v.y + CellY(f);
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
            r.setColor(kBoxRed);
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

// The sheet is read back pixel by pixel: it is drawn at room size.
class ContactSheetTest : public FighterTest {
protected:
    ContactSheetTest() : FighterTest(testing_support::TestStart::Direct(Room::Game).atRoomSize()) {}
};

}  // namespace

TEST_F(ContactSheetTest, ContactSheetOfEveryPoseWithItsStrikeBoxes) {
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
    if (const char* extra = std::getenv("BB_PIG_SHEET")) {
        EXPECT_TRUE(w().renderer().savePng(extra));
    }

    // What was drawn, read back. The surface is the room's size: GUI pixels are port pixels.
    engine::Renderer& r = w().renderer();
    ASSERT_EQ(r.portWidth(), 1280);
    auto near = [](engine::Rgba p, engine::Color c, int tolerance) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
    };
    // The pig's own pink skin (neither the paper, the grey frames, the blue masks nor the red boxes).
    auto pink = [](engine::Rgba p) { return p.r > 200 && p.g >= 110 && p.g <= 200 && p.b >= 110 && p.r - p.g > 40; };
    // Past the last cell there is only paper.
    for (int y = 560; y < 700; y += 7)
        for (int x = 1140; x < 1270; x += 7) ASSERT_TRUE(near(r.readPixel(x, y), kPaper, 2)) << x << "," << y;

    SDL_Surface* strip = w().sprites().surface(sheet.pigSprite);
    const engine::SpriteInfo* info = w().sprites().info(sheet.pigSprite);
    ASSERT_TRUE(strip && info);
    ASSERT_EQ(strip->format->format, SDL_PIXELFORMAT_ARGB8888);
    const double ts = info->texelScale;
    for (int f = 0; f < 35; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Where the frame's opaque pixels must land: its box in the strip, placed by the origin.
        int l = info->width, t = info->height, rt = 0, b = 0;
        for (int v = 0; v < info->height; ++v) {
            for (int u = 0; u < info->width; ++u) {
                const int sx = static_cast<int>((f * info->width + u) * ts), sy = static_cast<int>(v * ts);
                const auto px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(strip->pixels) +
                                                                 sy * strip->pitch + sx * 4);
                if ((px >> 24) < 128) continue;
                l = std::min(l, u), t = std::min(t, v), rt = std::max(rt, u + 1), b = std::max(b, v + 1);
            }
        }
        ASSERT_LT(l, rt) << "an empty frame in the strip";
        const double cx = CellX(f), cy = CellY(f);
        const double ex0 = cx + (l - info->xorigin) * kScale, ex1 = cx + (rt - info->xorigin) * kScale;
        const double ey0 = cy + (t - info->yorigin) * kScale, ey1 = cy + (b - info->yorigin) * kScale;
        // The pink drawn in the cell lies inside that box and fills much of it.
        int count = 0;
        double px0 = 1e9, px1 = -1e9, py0 = 1e9, py1 = -1e9;
        for (int y = static_cast<int>(cy - kRowH / 2 + 3); y < cy + kRowH / 2 - 3; ++y) {
            for (int x = static_cast<int>(cx - kCell / 2 + 3); x < cx + kCell / 2 - 3; ++x) {
                if (!pink(r.readPixel(x, y))) continue;
                ++count;
                px0 = std::min<double>(px0, x), px1 = std::max<double>(px1, x + 1);
                py0 = std::min<double>(py0, y), py1 = std::max<double>(py1, y + 1);
            }
        }
        ASSERT_GT(count, 250) << "no pig drawn in its cell";
        EXPECT_GE(px0, ex0 - 2);
        EXPECT_LE(px1, ex1 + 2);
        EXPECT_GE(py0, ey0 - 2);
        EXPECT_LE(py1, ey1 + 2);
        EXPECT_GT(py1 - py0, 0.5 * (ey1 - ey0));
        // Each strike box's first edge is drawn in red through its middle.
        for (const auto& c : boxes[static_cast<std::size_t>(f)]) {
            const double mx = cx + (c[0] + c[2]) / 2 * kScale, my = cy + (c[1] + c[3]) / 2 * kScale;
            bool red = false;
            for (int dy = -2; dy <= 2 && !red; ++dy)
                for (int dx = -2; dx <= 2 && !red; ++dx)
                    red = near(r.readPixel(static_cast<int>(mx) + dx, static_cast<int>(my) + dy), kBoxRed, 40);
            EXPECT_TRUE(red) << "no strike box edge at " << mx << "," << my;
        }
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
