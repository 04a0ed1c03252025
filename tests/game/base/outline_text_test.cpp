// The outline family checked on the pixels of a headless frame: a round dot drawn with a
// far outline shows one dot per copy, so the copies' angles can be read off the screen.
#include "game/base/outline_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/world.h"
#include "support/world_fixture.h"

namespace {

using engine::Color;
using engine::Rgb;
using engine::Rgba;

// The frame is square and kCentre is its middle, so a ring of radius 24 around the text stays well
// inside it.
constexpr int kSize = 200;
constexpr double kCentre = 100;
constexpr Color kStartColour = Rgb(0x00ff00);  // the drawing colour before each call

// Runs a test's drawing code from inside the world's draw event and notes the drawing colour left
// behind, so a test can tell whether an outline call put the colour back.
class Writer : public engine::Instance {
    BB_OBJECT(Writer, engine::Instance)
public:
    std::function<void(engine::World&)> paint;
    Color colourAfter;
    void onDraw() override {
        // Set again on each draw, so that a colour left over from the frame before cannot affect
        // the check.
        world().renderer().setColor(kStartColour);
        if (paint) paint(world());
        colourAfter = world().renderer().color();
    }
};

// Each channel may be off by up to 39, which lets in slightly blended edge pixels. Alpha is not
// compared.
bool Near(Rgba p, Color c) {
    return std::abs(p.r - c.r) < 40 && std::abs(p.g - c.g) < 40 && std::abs(p.b - c.b) < 40;
}

class OutlineText : public ::testing::Test {
protected:
    OutlineText() : world_(testing_support::HeadlessOptions(kSize, kSize)) {
        // The background has one channel at 128 and the rest at 0, too far from black, white and
        // the red outline for Near to mistake it for ink.
        world_.addRoom({"only", kSize, kSize, Rgb(0x000080), nullptr});
        world_.start(0);
        style_.font = world_.fonts().font(engine::Face::Latin, 48);
        style_.halign = engine::HAlign::Centre;
        style_.valign = engine::VAlign::Middle;
        style_.colour = {255, 255, 255};
        writer_ = &world_.create<Writer>(0, 0);
    }

    // Keeps fn as the writer's paint and runs one step to draw it. The pixel readers below then
    // see that frame until the next Draw replaces it.
    void Draw(std::function<void(engine::World&, const engine::TextStyle&)> fn) {
        writer_->paint = [this, fn](engine::World& w) { fn(w, style_); };
        world_.step(1);
    }
    Rgba At(double x, double y) { return world_.renderer().readPixel(int(std::lround(x)), int(std::lround(y))); }
    // Pixels are stored row by row, so (x, y) sits at y * kSize + x. FindDot and inkRows rely on
    // that order.
    std::vector<Rgba> Frame() {
        std::vector<Rgba> out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out.push_back(world_.renderer().readPixel(x, y));
        return out;
    }
    int Count(Color c) {
        int n = 0;
        for (Rgba p : Frame()) n += Near(p, c);
        return n;
    }
    // Centre of the white ink of a plain "." at the centre: where each copy's dot sits
    // relative to its own point.
    void FindDot(float scale = 1) {
        // The style is taken by value here, so the scale does not stick to style_ for later draws.
        Draw([scale](engine::World& w, engine::TextStyle s) {
            s.xscale = s.yscale = scale;
            w.drawText(kCentre, kCentre, ".", s);
        });
        // Averages the positions of all the white pixels. Index 20150 in a frame 200 wide, for
        // example, is x = 150 and y = 100.
        double sx = 0, sy = 0;
        int n = 0;
        const std::vector<Rgba> f = Frame();
        for (int i = 0; i < kSize * kSize; ++i)
            if (Near(f[i], engine::kWhite)) sx += i % kSize, sy += i / kSize, ++n;
        // Also keeps the divisions below from running with n at 0.
        ASSERT_GT(n, 4) << "no font to draw with";
        dotX_ = sx / n;
        dotY_ = sy / n;
    }
    // The angles (every 22.5 degrees) at whose offset a dot of colour c lies.
    std::vector<double> CopyAngles(double distance, Color c) {
        std::vector<double> found;
        // Sixteen probes cover twice as many directions as the largest ring has copies, so a ring
        // turned by half a gap would show up at the wrong angles.
        for (double a = 0; a < 360; a += 22.5) {
            const double r = a * std::numbers::pi / 180;
            // The sine is subtracted because screen y grows downward: at 90 degrees and distance
            // 24 the probe lies 24 pixels above the dot.
            if (Near(At(dotX_ + distance * std::cos(r), dotY_ - distance * std::sin(r)), c)) found.push_back(a);
        }
        return found;
    }

    engine::World world_;
    engine::TextStyle style_;
    Writer* writer_ = nullptr;
    double dotX_ = 0, dotY_ = 0;
};

TEST_F(OutlineText, FourCopiesSitOnTheDiagonalsUnderTheTopCopy) {
    // FindDot has to come first, since CopyAngles and the check on the top copy both measure from
    // dotX_ and dotY_. The copy at 45 degrees then lies about 17 pixels right and 17 up.
    FindDot();
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline(w, s, kCentre, kCentre, ".", 24, Rgb(0xff0000), 4);
    });
    EXPECT_EQ(CopyAngles(24, Rgb(0xff0000)), (std::vector<double>{45, 135, 225, 315}));
    EXPECT_TRUE(Near(At(dotX_, dotY_), engine::kWhite));  // the top copy keeps the style's colour
    EXPECT_EQ(writer_->colourAfter, kStartColour);

    // With zero copies the ring vanishes but the text itself is still drawn.
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline(w, s, kCentre, kCentre, ".", 24, Rgb(0xff0000), 0);
    });
    EXPECT_TRUE(CopyAngles(24, Rgb(0xff0000)).empty());
    EXPECT_TRUE(Near(At(dotX_, dotY_), engine::kWhite));
}

TEST_F(OutlineText, TransformedDrawsEightBlackCopiesByDefault) {
    FindDot();
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline_transformed(w, s, kCentre, kCentre, ".", 24);
    });
    EXPECT_EQ(CopyAngles(24, engine::kBlack), (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    EXPECT_TRUE(Near(At(dotX_, dotY_), engine::kWhite));
    EXPECT_EQ(writer_->colourAfter, kStartColour);

    // Scale grows the glyphs, not the ring.
    const int plain = Count(engine::kWhite);
    // Measured again at scale 2, because the larger glyph's dot sits at a different offset from
    // its drawing point.
    FindDot(2);
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline_transformed(w, s, kCentre, kCentre, ".", 24, engine::kBlack, 2);
    });
    // Doubling both axes gives about four times the area. Asking for more than three leaves room
    // for blended edges.
    EXPECT_GT(Count(engine::kWhite), 3 * plain);
    // Still probed at distance 24: had the ring been scaled as well, its copies would lie 48 away.
    EXPECT_EQ(CopyAngles(24, engine::kBlack).size(), 8u);
}

TEST_F(OutlineText, ExtRingsTheTextAndStrokedIsTheSameCall) {
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline_ext(w, s, kCentre, kCentre, "HI HI", Rgb(0xff0000), 1, -1, -1);
    });
    // Copied now because the next Draw overwrites the frame that this one is compared with.
    const std::vector<Rgba> ext = Frame();
    EXPECT_GT(Count(Rgb(0xff0000)), 20);
    EXPECT_GT(Count(engine::kWhite), 20);
    EXPECT_EQ(writer_->colourAfter, kStartColour);

    Draw([](engine::World& w, const engine::TextStyle& s) {
        // Width and colour come in the opposite order from draw_text_outline_ext, while the
        // picture must match pixel for pixel.
        game::draw_stroked_ext(w, s, kCentre, kCentre, "HI HI", 1, Rgb(0xff0000), -1, -1);
    });
    EXPECT_TRUE(Frame() == ext);

    // Wrapped at a narrow width the two words stack: ink reaches further up and down.
    auto inkRows = [this] {
        int rows = 0;
        const std::vector<Rgba> f = Frame();
        for (int y = 0; y < kSize; ++y) {
            bool ink = false;
            for (int x = 0; x < kSize; ++x) ink = ink || Near(f[y * kSize + x], engine::kWhite);
            // A row adds 1 however many white pixels it holds, so this measures height of ink and
            // not its amount.
            rows += ink;
        }
        return rows;
    };
    const int oneLine = inkRows();
    Draw([](engine::World& w, const engine::TextStyle& s) {
        game::draw_text_outline_ext(w, s, kCentre, kCentre, "HI HI", Rgb(0xff0000), 1, -1, 40);
    });
    EXPECT_GT(inkRows(), oneLine + 20);
}

}  // namespace
