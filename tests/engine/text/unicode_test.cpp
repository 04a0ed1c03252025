/*
 * Runs the engine's UTF-8 text helpers over tables of literal strings: upper-casing by language
 * code, counting code points, and replacing malformed bytes with U+FFFD. No case needs a game
 * world or depends on another.
 */
#include "engine/text/unicode.h"

#include <gtest/gtest.h>

namespace {

struct UpperCase {
    const char* text;
    const char* language;
    const char* upper;
};

TEST(Unicode, UpperFollowsUnicodeRulesPerLanguage) {
    const UpperCase cases[] = {
        {"hello, world", "en", "HELLO, WORLD"},
        {"stra\u00dfe", "de", "STRASSE"},  // full mapping: sharp s becomes two letters
        {"\u00fcber", "de-DE", "\u00dcBER"},
        {"a\u00e7\u00e3o", "pt_BR", "A\u00c7\u00c3O"},
        {"ma\u00f1ana", "es", "MA\u00d1ANA"},
        {"\u00e9l\u00e8ve", "fr", "\u00c9L\u00c8VE"},
        {"perch\u00e9", "it", "PERCH\u00c9"},
        {"c\u0327a", "fr", "\u00c7A"},  // decomposed input comes out composed
        {"\u0645\u0631\u062d\u0628\u0627 \u0661\u0662\u0663", "ar", "\u0645\u0631\u062d\u0628\u0627 \u0661\u0662\u0663"},
        {"", "en", ""},
        {"a\xff" "b", "en", "A\uFFFDB"},
        {"abc\xe2\x82", "", "ABC\uFFFD\uFFFD"},  // truncated sequence at the end
    };
    for (const UpperCase& c : cases) {
        EXPECT_EQ(engine::Upper(c.text, c.language), c.upper) << c.text << " / " << c.language;
    }
}

TEST(Unicode, CharCountCountsCodePoints) {
    // The malformed byte counts as one character, so a, 0xFF, b gives 3. The literal is split
    // after \xff because a hex escape swallows every hex digit that follows it, and b is one.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"stra\u00dfe", 6},
        {"a\u00e7\u00e3o", 4},
        {"\u0645\u0631\u062d\u0628\u0627", 5},
        {"a\xff" "b", 3},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(engine::CharCount(text), count) << text;
}

TEST(Unicode, ValidUtf8ReplacesOnlyBadBytes) {
    EXPECT_EQ(engine::ValidUtf8("\u00e9t\u00e9"), "\u00e9t\u00e9");
    // 0xC3 opens a two-byte sequence that x cannot finish, so only the lead byte is replaced and x
    // survives.
    EXPECT_EQ(engine::ValidUtf8("\xc3" "x"), "\uFFFDx");
    EXPECT_EQ(engine::ValidUtf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD");  // surrogates are not UTF-8
}

}  // namespace
