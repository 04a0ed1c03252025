// Every language's texts fit where they are drawn at a fixed size, wrap width or box: the
// longest of each such key over all languages, measured with the interface font as drawn
// (upper-cased where the game upper-cases it). Texts on items that size themselves to their
// text need no check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/ChatBubble.h"
#include "game/interface/ControlsBanner.h"
#include "game/interface/ui_common.h"
#include "game/localisation/translation.h"
#include "game/base/Config.h"
#include "support/game_fixture.h"

namespace {

struct Place {
    const char* what;
    std::vector<const char*> keys;
    bool upper;
    double scale;
    int wrap;         // unscaled wrap width, -1 none
    double maxWidth;  // on screen, after scaling
    int maxLines;
    double maxHeight = 1e9;  // on screen, after scaling
};

}  // namespace

TEST(TextFit, EveryLanguagesTextsFitTheirPlaces) {
    testing_support::TestGame t("steam");
    engine::World& w = *t;
    const game::ChatBubble bubble;
    const std::vector<Place> places = {
        // A bubble over the pig grows to 0.45; half the view keeps it on screen over a pig
        // anywhere in the middle of the ground.
        {"chat bubble", {"chat_taunt_1", "chat_taunt_2", "chat_taunt_3"}, true, bubble.scaleMax, -1, 640, 1},
        // A rising message is one line at 0.9, inside the view with a margin.
        {"message", {"info_1hp", "info_family_safe_on", "info_family_safe_off"}, true, 0.9, -1, 1200, 1},
        // The controls banner's line: wrapped at 1024 at 0.5 and standing 20 px over the view's
        // foot, it must stay below the fighters' feet (64 px under the standing line at 400).
        {"controls line", {"info_controls"}, true, game::ControlsBanner::kInfoScale, game::ControlsBanner::kInfoWrap,
         game::ControlsBanner::kInfoWrap * game::ControlsBanner::kInfoScale, 8, 720 - 20 - 464},
        // The death tip: wrapped at 1280 at 0.4, two lines at most.
        {"death tip",
         {"tip_easy_1", "tip_easy_2", "tip_easy_3", "tip_easy_4", "tip_medium_1", "tip_medium_2", "tip_medium_3",
          "tip_score_50", "tip_score_100", "tip_score_200", "tip_one_more_time", "tip_more_kills"},
         true, 0.4, 1280, 512, 2},
        // The exit popup (600 wide): its title at 0.8, its question wrapped inside at 0.6.
        {"popup title", {"label_exit"}, false, 0.8, -1, 560, 1},
        {"popup text", {"info_are_you_sure_exit"}, false, 0.6, 900, 540, 2},
        // The loading screen's line and prompt at 0.3 across the foot of the view.
        {"loading line", {"info_loading_hooves", "info_loading_warming", "info_tap_anything"}, true, 0.3, -1, 1200, 1},
    };
    for (const game::Language& row : game::Cfg(w).lang.languages) {
        ASSERT_TRUE(game::TranslationLoad(w, row.ID));
        for (const Place& place : places) {
            for (const char* key : place.keys) {
                SCOPED_TRACE(row.ID + " " + place.what + " " + key);
                std::string text = game::_s(w, key);
                if (place.upper) text = game::UiUpper(w, text);
                engine::TextStyle style = game::UiTextStyle(w);
                style.wrapWidth = place.wrap;
                const engine::TextSize size = w.text().measure(style, text);
                double width = size.width * place.scale;
                if (std::string(place.what) == "chat bubble") width += 2 * bubble.padd * place.scale;
                EXPECT_GT(size.width, 0);
                EXPECT_LE(width, place.maxWidth) << text;
                EXPECT_LE(static_cast<int>(w.text().lines(style, text).size()), place.maxLines) << text;
                EXPECT_LE(size.height * place.scale, place.maxHeight) << text;
            }
        }
    }
}
