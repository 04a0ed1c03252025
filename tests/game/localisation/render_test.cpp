// Each language's start label and a long text drawn headless in the interface font: ink in
// the item's box (a missing glyph would leave it blank), Arabic joined and right to left.
// Set BB_TEXT_PNG to a folder to keep the pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/renderer.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"
#include "game/base/Config.h"
#include "support/game_fixture.h"

namespace {

// The start item's box and the banner line's box, in screen pixels.
constexpr int kLabelX = 80, kLabelY = 120, kLabelW = 560, kLabelH = 110;
constexpr int kLongX = 80, kLongY = 260, kLongW = 1120, kLongH = 250;

class TextSheet : public engine::Instance {
    BB_OBJECT(TextSheet, engine::Instance)
    std::string label, text;
    engine::HAlign align = engine::HAlign::Centre;  // the label's
    void onCreate() override { depth = -1e9; }
    void onDraw() override {}
    void onDrawGui() override {
        engine::World& w = world();
        engine::Renderer& r = w.renderer();
        r.setAlpha(1);
        r.drawRectColor(0, 0, 1280, 720, engine::Rgb(0x2b1d1a), 1);
        r.drawRectColor(kLabelX, kLabelY, kLabelX + kLabelW, kLabelY + kLabelH, engine::Rgb(0x5f646e), 1);
        r.drawRectColor(kLongX, kLongY, kLongX + kLongW, kLongY + kLongH, engine::Rgb(0x5f646e), 1);
        engine::TextStyle s = game::UiTextStyle(w, align, engine::VAlign::Middle);
        const double labelX = align == engine::HAlign::Right ? kLabelX + kLabelW - 10 : kLabelX + kLabelW / 2.0;
        w.drawText(labelX, kLabelY + kLabelH / 2.0, label, s);
        s.halign = engine::HAlign::Centre;
        // As the controls banner draws its line.
        s.xscale = s.yscale = static_cast<float>(game::ControlsBanner::kInfoScale);
        s.wrapWidth = game::ControlsBanner::kInfoWrap;
        w.drawText(kLongX + kLongW / 2.0, kLongY + kLongH / 2.0, text, s);
    }
};

int InkIn(engine::Renderer& r, int x0, int y0, int w, int h) {
    const engine::Rgba box = r.readPixel(x0 + 1, y0 + 1);
    int ink = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) ink += !(r.readPixel(x, y) == box);
    return ink;
}

}  // namespace

TEST(TextRender, EveryLanguageDrawsItsStartLabelAndALongText) {
    testing_support::TestGame t(testing_support::TestStart::Direct(game::Room::Start).atRoomSize());
    engine::World& w = *t;
    const char* keep = std::getenv("BB_TEXT_PNG");
    for (const game::Language& row : game::Cfg(w).lang.languages) {
        SCOPED_TRACE(row.ID);
        ASSERT_TRUE(game::TranslationLoad(w, row.ID));
        TextSheet& sheet = w.create<TextSheet>(0, 0);
        sheet.label = game::UiUpper(w, game::_s(w, "label_start"));
        sheet.text = game::UiUpper(w, game::_s(w, "info_controls"));
        t->step(1);
        engine::Renderer& r = w.renderer();
        // A word of a few letters leaves ink on a good share of its box's pixels.
        EXPECT_GT(InkIn(r, kLabelX, kLabelY, kLabelW, kLabelH), 1500);
        EXPECT_GT(InkIn(r, kLongX, kLongY, kLongW, kLongH), 8000);
        // Nothing of the label spills out of its box.
        EXPECT_EQ(InkIn(r, kLabelX, kLabelY - 30, kLabelW, 28), 0);
        if (keep) {
            std::filesystem::create_directories(keep);
            EXPECT_TRUE(r.savePng((std::filesystem::path(keep) / ("text_" + row.ID + ".png")).string()));
        }
        sheet.destroy();
    }
}

TEST(TextRender, ArabicIsShapedAndRunsRightToLeft) {
    testing_support::TestGame t("steam");
    engine::World& w = *t;
    ASSERT_TRUE(game::TranslationLoad(w, "ar"));
    const engine::TextStyle s = game::UiTextStyle(w);
    const std::string start = game::_s(w, "label_start");
    const std::vector<engine::TextRun> runs = w.text().visualRuns(s.font, start);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].rightToLeft);
    EXPECT_EQ(runs[0].face, engine::Face::Arabic);
    // Joined letters take their connected forms; kept apart (zero-width non-joiners) they take
    // their wider isolated forms.
    std::string apart;
    for (std::size_t i = 0; i < start.size();) {
        const int n = (static_cast<unsigned char>(start[i]) & 0xE0) == 0xC0 ? 2 : 1;
        apart += start.substr(i, n) + "\u200C";
        i += n;
    }
    EXPECT_LT(w.text().measure(s, start).width, w.text().measure(s, apart).width);

    // A line that mixes scripts keeps the number in its place inside the right-to-left line.
    const std::vector<engine::TextRun> mixed = w.text().visualRuns(s.font, game::_s(w, "ach_100_city_kills"));
    ASSERT_GE(mixed.size(), 2u);
    EXPECT_TRUE(mixed.front().rightToLeft);
    EXPECT_FALSE(mixed.back().rightToLeft) << "the number stands at the right end, where a right-to-left reading begins";
}

TEST(TextRender, AnArabicLineEndingInAMarkDrawsTheMarkAtTheLeftEnd) {
    // A taunt of the pig as the game shows it, right-aligned in a box, with and without its
    // "!": with the mark at the line's left end (where a right-to-left line ends) the words
    // stand where they stood without it, and only the left end grows.
    testing_support::TestGame t(testing_support::TestStart::Direct(game::Room::Start).atRoomSize());
    engine::World& w = *t;
    ASSERT_TRUE(game::TranslationLoad(w, "ar"));
    t->step(10);  // the title's zoom settles: both lines are drawn at one scale
    const std::string message = game::UiUpper(w, game::_s(w, "chat_taunt_1"));
    ASSERT_EQ(message.back(), '!');
    constexpr int kRowsFrom = kLabelY - 20, kRowsTo = kLabelY + kLabelH + 40;
    struct Ink {
        std::vector<bool> at;  // those rows, row by row
        int left = 1280, right = -1;
    };
    auto draw = [&](const std::string& text) {
        TextSheet& sheet = w.create<TextSheet>(0, 0);
        sheet.label = text;
        sheet.align = engine::HAlign::Right;
        t->step(1);
        engine::Renderer& r = w.renderer();
        // The white of the letters, wherever the interface layer puts the box on the screen.
        Ink ink;
        for (int y = kRowsFrom; y < kRowsTo; ++y)
            for (int x = 0; x < 1280; ++x) {
                const engine::Rgba p = r.readPixel(x, y);
                const bool on = std::min({p.r, p.g, p.b}) > 180;
                ink.at.push_back(on);
                if (on) ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            }
        if (const char* keep = std::getenv("BB_TEXT_PNG")) {
            std::filesystem::create_directories(keep);
            r.savePng((std::filesystem::path(keep) / ("message_ar_" + std::to_string(text.size()) + ".png")).string());
        }
        sheet.destroy();
        return ink;
    };
    const Ink with = draw(message), bare = draw(message.substr(0, message.size() - 1));
    ASSERT_LT(bare.left, bare.right) << "no ink";
    EXPECT_LT(with.left, bare.left - 3) << "the mark widens the left end";
    EXPECT_NEAR(with.right, bare.right, 1) << "the first word stays at the right end";
    int same = 0, total = 0;
    for (std::size_t i = 0; i < with.at.size(); ++i) {
        const int x = static_cast<int>(i % 1280);
        if (x < bare.left || (!with.at[i] && !bare.at[i])) continue;
        ++total;
        same += with.at[i] == bare.at[i];
    }
    EXPECT_GT(same, total * 9 / 10) << "the words moved: the mark is not at the left end";
}
