/*
 * Checks the tables that tie enum values to the text keys used for them in files. One test walks
 * each table and converts both ways, another pins the literal keys, and the last feeds in text
 * that matches no key. Both directions are needed: a renamed key would still read back to its
 * value, and only the literal list would notice.
 */
#include "game/base/kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/game_fixture.h"

namespace {

using namespace game;

// Every value has one key, no two values share a key, and each key reads back to its value.
template <class E>
void ExpectRoundTrip(std::size_t size) {
    // The caller passes the size as a plain number, so adding or dropping a table entry fails here
    // until that number is changed too.
    const auto& entries = KindTable<E>::entries;
    EXPECT_EQ(entries.size(), size) << KindTable<E>::name;
    std::set<std::string_view> keys;
    for (const auto& [value, key] : entries) {
        EXPECT_FALSE(key.empty()) << KindTable<E>::name;
        // insert reports false in second when the key is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(keys.insert(key).second) << "two values share the key " << key;
        EXPECT_EQ(KindText(value), key);
        // This has to be an ASSERT because the next line dereferences the optional. It leaves only
        // this helper, so the calls for the other enums still run.
        ASSERT_TRUE(KindFromText<E>(key).has_value()) << key;
        EXPECT_EQ(*KindFromText<E>(key), value) << key;
    }
}

TEST(Kinds, EveryValueHasOneKeyThatReadsBack) {
    ExpectRoundTrip<Mode>(5);
    ExpectRoundTrip<Level>(3);
    ExpectRoundTrip<Difficulty>(3);
    ExpectRoundTrip<VSync>(3);
    ExpectRoundTrip<AdIntent>(3);
    ExpectRoundTrip<GameState>(3);
}

TEST(Kinds, KeysAreTheOnesTheFilesUse) {
    // The prefixes are not uniform: AdIntent::Skin is plain "skin", which is why "intentSkin"
    // counts as unknown in the next test.
    struct Row {
        std::string_view got, want;
    } rows[] = {
        {KindText(Mode::Classic), "classic"},         {KindText(Mode::OneHp), "1hp"},
        {KindText(Mode::PigVs100Beta), "pigvs100beta"}, {KindText(Mode::TimeAttack), "timeattack"},
        {KindText(Mode::WolfBall), "wolfball"},       {KindText(Level::Forest), "levelForest"},
        {KindText(Level::City), "levelCity"},         {KindText(Level::PirateShip), "levelPirateShip"},
        {KindText(Difficulty::Easy), "easy"},         {KindText(Difficulty::Medium), "medium"},
        {KindText(Difficulty::Hard), "hard"},         {KindText(VSync::Auto), "auto"},
        {KindText(VSync::On), "on"},                  {KindText(VSync::Off), "off"},
        {KindText(AdIntent::None), "intentNone"},     {KindText(AdIntent::Revive), "intentRevive"}, {KindText(AdIntent::Skin), "skin"},
        {KindText(GameState::None), "none"},          {KindText(GameState::Running), "running"},
        {KindText(GameState::Over), "over"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

TEST(Kinds, UnknownTextIsLoggedAndFallsBack) {
    // Near misses as a hand edit or another build might leave them.
    const char* unknown[] = {"", "Classic", "classic ", "1HP", "levelMoon", "level", "ON", "intentSkin", "none\n"};
    // Matching is exact, with no trimming or case folding: "classic " and "Classic" both miss
    // "classic".
    for (const char* text : unknown) {
        EXPECT_FALSE(KindFromText<Mode>(text).has_value()) << text;
        EXPECT_FALSE(KindFromText<Level>(text).has_value()) << text;
        EXPECT_FALSE(KindFromText<VSync>(text).has_value()) << text;
        EXPECT_FALSE(KindFromText<AdIntent>(text).has_value()) << text;
    }
    testing_support::TestGame t("steam", 1, false);
    // The fallback is returned and logged under its own key, together with the caller's name and
    // the rejected text. A key that matches, such as "hard" below, wins over the fallback and logs
    // no such message.
    EXPECT_EQ(KindParse(*t, "LoadList", "levelMoon", Level::City), Level::City);
    EXPECT_TRUE(t->log().contains("LoadList: 'levelMoon' is no level; using 'levelCity'"));
    EXPECT_EQ(KindParse(*t, "LoadList", "hard", Difficulty::Easy), Difficulty::Hard);
    EXPECT_FALSE(t->log().contains("'hard' is no"));
}

}  // namespace
