// Looking texts up and filling their "%" placeholders.
#include <gtest/gtest.h>

#include <string>

#include "game/localisation/StringTable.h"
#include "game/localisation/translation.h"
#include "support/game_fixture.h"

using game::_f;
using game::_s;

TEST(Lookup, FillsEachPercentInTurn) {
    struct Case {
        const char* name;
        std::string got, want;
    };
    const Case cases[] = {
        {"one value", _f("% HIT COMBO", 7), "7 HIT COMBO"},
        {"no values", _f("% left"), "% left"},
        {"two places, one value", _f("% of %", 3), "3 of %"},
        {"more values than places", _f("x=%", 1, 2, 3), "x=1"},
        {"no place at all", _f("plain", 5), "plain"},
        // The value's own "%" is now the first one, so the next value fills it.
        {"a value brings a place", _f("% and %", "a%b", "c"), "acb and %"},
        {"text values", _f("%: %", std::string("kills"), "12"), "kills: 12"},
        {"negative and large", _f("% %", -4, 1234567890123LL), "-4 1234567890123"},
        {"whole real", _f("%", 42.0), "42"},
        {"part real", _f("%", 2.5), "2.50"},
        // "#" is turned into a line break only when a language is loaded.
        {"hash kept", _f("one#%", 2), "one#2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(Lookup, KeysInTheActiveTable) {
    testing_support::TestGame t("steam");
    engine::World& w = *t;
    // The splash room's start has loaded the saved language: English on a first start.
    EXPECT_EQ(_s(w, "label_combo", 7), "7 HIT COMBO");
    EXPECT_EQ(_s(w, "label_start"), "Start");
    EXPECT_EQ(_s(w, "stat_hits"), "Hits ");
    // A missing key shows itself, and has no "%" for values to fill.
    EXPECT_EQ(_s(w, "label_nothing"), "label_nothing (!)");
    EXPECT_EQ(_s(w, "label_nothing", 7), "label_nothing (!)");
    EXPECT_EQ(game::StringByKey(w, "label_exit"), "Exit");

    game::ActiveStrings(w).clear();
    EXPECT_EQ(_s(w, "label_start"), "label_start (!)");
}

TEST(Lookup, TheLoadTurnsHashIntoLineBreaksAndFallsBackToEnglish) {
    const game::StringTable base{{"a", "one#two"}, {"b", "English b"}, {"c", "English c"}, {"d", "d"}};
    const game::StringTable translated{{"a", "uno#dos#"}, {"b", ""}, {"x", "extra"}};
    game::StringTable active;
    game::TranslationFill(active, base, &translated);
    EXPECT_EQ(active, (game::StringTable{{"a", "uno\ndos\n"}, {"b", "English b"}, {"c", "English c"}, {"d", "d"}}));

    game::StringTable english;
    game::TranslationFill(english, base, nullptr);
    EXPECT_EQ(english.at("a"), "one\ntwo");
    EXPECT_FALSE(english.contains("x"));
}

TEST(Lookup, TranslateContentDoesNothing) {
    testing_support::TestGame t("steam");
    const game::StringTable before = game::ActiveStrings(*t);
    game::TranslateContent();
    game::TranslateContent(true);
    EXPECT_EQ(game::ActiveStrings(*t), before);
}
