// The string tables as shipped: every language holds the English keys, in the English order,
// with a text for each and the same placeholders and line breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/utf8.h"
#include "game/localisation/StringTable.h"
#include "support/game_fixture.h"
#include "support/tempdir.h"

namespace {

using Ordered = nlohmann::ordered_json;

// Reads the file straight from the source tree, without the game's loader. The ordered JSON type
// keeps the keys as the file lists them, where the default type would sort them and hide a wrong
// order. An absent or malformed file makes the parse throw, which fails the test.
Ordered ReadTable(const std::string& id) {
    std::ifstream in(testing_support::SourceDir() / "assets" / "strings" / (id + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return Ordered::parse(text.str());
}

std::vector<std::string> KeysOf(const Ordered& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table.items()) keys.push_back(key);
    return keys;
}

long Count(const std::string& s, char c) { return std::count(s.begin(), s.end(), c); }

// Code points of a UTF-8 text (the tables are checked to be valid first).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and the mask below drops its length bits. For the bytes
        // D8 A7, n is 2 and the mask 0x1F, so D8 leaves 0x18; shifting by 6 and adding 0x27 from
        // the second byte gives 0x0627, an Arabic letter.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

const char* kLanguages[] = {"en", "pt", "es", "de", "fr", "it", "ar"};

}  // namespace

TEST(StringTables, EveryLanguageHasTheEnglishKeysInOrderWithMatchingPlaceholders) {
    const Ordered en = ReadTable("en");
    const std::vector<std::string> keys = KeysOf(en);
    // Must stop the test on a mismatch, because fixed positions up to 89 are read below.
    ASSERT_EQ(keys.size(), 90u);
    // A few fixed places of the English order.
    EXPECT_EQ(keys[0], "label_back");
    EXPECT_EQ(keys[9], "label_start");
    EXPECT_EQ(keys[64], "label_combo");
    EXPECT_EQ(keys[89], "info_are_you_sure_exit");
    EXPECT_EQ(en["stat_hits"], "Hits ");
    EXPECT_EQ(en["label_combo"], "% HIT COMBO");

    for (const char* id : kLanguages) {
        SCOPED_TRACE(id);
        const Ordered table = ReadTable(id);
        EXPECT_EQ(KeysOf(table), keys);
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            // The key comparison above only records a failure and goes on, so each key is
            // confirmed here before it is indexed in a const table, where an absent key is not
            // allowed.
            ASSERT_TRUE(table.contains(key));
            ASSERT_TRUE(table[key].is_string());
            const std::string text = table[key].get<std::string>();
            const std::string english = en[key].get<std::string>();
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(engine::IsValidUtf8(text));
            EXPECT_EQ(text.find('\n'), std::string::npos) << "line breaks are written as #";
            // Values fill the "%" signs in turn. A translation with one too few would drop a
            // value, and one too many would leave a bare "%" on screen.
            EXPECT_EQ(Count(text, '%'), Count(english, '%'));
            // Each "#" becomes a line break on load, so equal counts keep the number of lines
            // equal.
            EXPECT_EQ(Count(text, '#'), Count(english, '#'));
        }
        EXPECT_EQ(Count(table["label_combo"].get<std::string>(), '%'), 1);
    }
}

TEST(StringTables, TheKickwellTitleIsWrittenInEachLanguagesScript) {
    for (const char* id : kLanguages) {
        SCOPED_TRACE(id);
        const std::string title = ReadTable(id)["ach_kickwell"].get<std::string>();
        const std::vector<char32_t> cps = CodePoints(title);
        ASSERT_FALSE(cps.empty());
        const bool arabic = std::string(id) == "ar";
        // Every code point must be a letter of the expected range, so a space, a digit,
        // punctuation or an accented Latin letter fails as well.
        for (char32_t c : cps) {
            if (arabic)
                EXPECT_TRUE(c >= 0x0600 && c <= 0x06FF) << std::hex << static_cast<unsigned>(c);
            else
                EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(StringTables, TheOperationsReturnTheirLanguagesTablesAndLithuanianIsEmpty) {
    testing_support::TestGame t("steam");
    const game::StringTable en = game::StringsEN(*t);
    ASSERT_EQ(en.size(), 90u);
    int seen = 0;
    for (const game::StringTableOperation& op : game::StringTableOperations()) {
        SCOPED_TRACE(std::string(op.name));
        const game::StringTable table = op.make(*t);
        ++seen;
        // Lithuanian has an operation but no row in the languages table, and its empty result is
        // expected. It still counts towards the eight: seven languages and this one.
        if (op.name == "StringsLT") {
            EXPECT_TRUE(table.empty());
            continue;
        }
        ASSERT_EQ(table.size(), 90u);
        for (const auto& [key, text] : en) EXPECT_TRUE(table.contains(key)) << key;
    }
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(game::StringsDE(*t).at("label_start"), "Starten");
    EXPECT_EQ(game::StringTableOperationByName("StringsXX"), nullptr);
}

TEST(StringTables, ABrokenTableFileReadsAsNoTable) {
    // Valid JSON that is not an object is refused just like the cut-off text below; both give no
    // value, which differs from an empty table.
    EXPECT_FALSE(game::StringTableParse("[1, 2]").has_value());
    EXPECT_FALSE(game::StringTableParse("{\"a\": ").has_value());
    // A value that is not a string is skipped without failing the rest. An empty string is kept,
    // and the fill later replaces it with the English text.
    const auto t = game::StringTableParse(R"({"a": "x", "b": 3, "c": ""})");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->size(), 2u);  // "b" is not a text
    EXPECT_EQ(t->at("a"), "x");
    EXPECT_EQ(t->at("c"), "");
}
