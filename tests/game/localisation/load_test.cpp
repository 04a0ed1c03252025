// The languages table and the language load: fallbacks, the Arabic font, stepping, start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/fonts.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "support/game_fixture.h"

using testing_support::TestGame;

namespace {

// Keeps the table's own order, so comparing the result with one list checks the ids, their number
// and their sequence at once.
std::vector<std::string> RowIds(engine::World& w) {
    std::vector<std::string> ids;
    for (const game::Language& row : game::Cfg(w).lang.languages) ids.push_back(row.ID);
    return ids;
}

// A save file that can't be read gives empty text, so a search in it finds nothing. Spaces are
// removed so that "language=en" is found whatever spacing the writer puts around the equals sign.
std::string SaveFileText(TestGame& t) {
    std::string s = t->files().readText(game::kSaveFile).value_or("");
    std::erase(s, ' ');
    return s;
}

}  // namespace

TEST(Languages, SevenRowsInSteppingOrder) {
    TestGame t("steam");
    engine::World& w = *t;
    EXPECT_EQ(RowIds(w), (std::vector<std::string>{"en", "pt", "es", "de", "fr", "it", "ar"}));
    for (const game::Language& row : game::Cfg(w).lang.languages) {
        EXPECT_EQ(row.code, row.ID);
        EXPECT_TRUE(row.full);
        EXPECT_EQ(row.request, -1);
        EXPECT_EQ(row.font, row.ID == "ar" ? game::kArabicFont : game::kMainFont) << row.ID;
    }
    // Stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(game::LanguageById(w, "fr"), nullptr);
    EXPECT_EQ(game::LanguageById(w, "fr")->name, "French");
    EXPECT_EQ(game::LanguageById(w, "lt"), nullptr);
    EXPECT_EQ(game::LanguageById(w, "FR"), nullptr);

    // "ar" is the last row, so its successor wraps to the first. An id that matches no row also
    // gives the first row.
    EXPECT_EQ(game::LanguageGetNext(w, "ar").ID, "en");
    EXPECT_EQ(game::LanguageGetNext(w, "it").ID, "ar");
    EXPECT_EQ(game::LanguageGetNext(w, "xx").ID, "en");
    EXPECT_EQ(game::LanguageGetNext(w, "DE").ID, "en");  // exact comparison

    // Unlike the row lookup, this one accepts capitals and a region suffix: "PT" and "pt-BR" both
    // give "pt". A code without a row, or an empty one, gives "en".
    EXPECT_EQ(game::LanguageDefaultFor(w, "PT"), "pt");
    EXPECT_EQ(game::LanguageDefaultFor(w, "pt-BR"), "pt");
    EXPECT_EQ(game::LanguageDefaultFor(w, "ja"), "en");
    EXPECT_EQ(game::LanguageDefaultFor(w, ""), "en");
}

TEST(Languages, LoadFillsEveryEnglishKeyAndRefreshesTitlesAndLockLabels) {
    TestGame t("steam");
    engine::World& w = *t;
    // Start-up has already loaded a language and logged it, so the log is emptied to leave only
    // the lines of the load under test.
    t->log().clear();
    ASSERT_TRUE(game::TranslationLoad(w, "en"));
    EXPECT_EQ(game::ActiveStrings(w).size(), 90u);
    EXPECT_EQ(game::_s(w, "label_start"), "Start");
    EXPECT_TRUE(t->log().contains("TranslationLoad(): en"));
    EXPECT_TRUE(t->log().contains("TranslationReadStrings from script: StringsEN"));
    EXPECT_FALSE(t->log().contains("SCRIPT: StringsEN\nSCRIPT"));  // English alone is read once
    EXPECT_TRUE(t->log().contains("TranslationLoad(): titles and labels follow en"));

    t->log().clear();
    ASSERT_TRUE(game::TranslationLoad(w, "de"));
    // Still 90 after English: the German load replaces the entries instead of adding to them.
    EXPECT_EQ(game::ActiveStrings(w).size(), 90u);
    EXPECT_EQ(game::_s(w, "label_start"), "Starten");
    EXPECT_EQ(game::_s(w, "label_combo", 12), "12 TREFFER-COMBO");
    EXPECT_EQ(game::LanguageGetCurrent(w), "de");
    EXPECT_TRUE(t->log().contains("TranslationLoad(): titles and labels follow de"));
    const auto& followers = game::Cfg(w).lang.followers;
    // The list holds function pointers, so a follower is found by its address.
    EXPECT_NE(std::find(followers.begin(), followers.end(), &game::AchievementsSetup), followers.end());
}

TEST(Languages, AnOutfitLockLabelFollowsTheLanguageOneFrameLater) {
    TestGame t(testing_support::TestStart::Direct(game::Room::Start));
    game::PlayerLockInfo& label = t->create<game::PlayerLockInfo>(0, 0);
    label.wordKey = "lock_total_kills";
    // The alarm is fired by hand, which fills the word from wordKey without stepping a frame.
    label.onAlarm(game::PlayerLockInfo::kWordAlarm);
    EXPECT_EQ(label.word, "TOTAL KILLS");
    ASSERT_TRUE(game::TranslationLoad(*t, "fr"));
    // The load alone doesn't touch the word. It changes during the next step, so code that reads a
    // label right after a load still sees the old language.
    EXPECT_EQ(label.word, "TOTAL KILLS");
    t->step(1);
    EXPECT_EQ(label.word, "ÉLIMINATIONS TOTALES");
}

TEST(Languages, ArabicSwitchesToTheArabicFontAndBack) {
    TestGame t("steam");
    engine::World& w = *t;
    // Checked first, so that an absent font stops the test here with its reason and not later as a
    // wrong face.
    ASSERT_FALSE(t->fonts().file(engine::Face::Arabic).empty()) << "the Arabic face is installed by scripts/setup";
    EXPECT_EQ(game::Cfg(w).rules.mainFont, game::kMainFont);
    ASSERT_TRUE(game::TranslationLoad(w, "ar"));
    EXPECT_EQ(game::Cfg(w).rules.mainFont, game::kArabicFont);
    EXPECT_EQ(game::MainFontFace(w), engine::Face::Arabic);
    EXPECT_EQ(game::_s(w, "label_start"), "ابدأ");
    // Leaving Arabic has to put the main font back, so a load applies its row's font for Latin
    // languages too.
    ASSERT_TRUE(game::TranslationLoad(w, "it"));
    EXPECT_EQ(game::Cfg(w).rules.mainFont, game::kMainFont);
    EXPECT_EQ(game::MainFontFace(w), engine::Face::Latin);
}

TEST(Languages, AnIdWithoutARowLeavesTheTableEmpty) {
    TestGame t("steam");
    engine::World& w = *t;
    // Starting from Arabic makes the font check below meaningful: a failed load that reset the
    // font to the main one would show up.
    ASSERT_TRUE(game::TranslationLoad(w, "ar"));
    for (const char* id : {"lt", "xx", ""}) {
        SCOPED_TRACE(id);
        t->log().clear();
        // A failed load still has effects: it empties the active table and stores the unknown id
        // as the current language. Lookups then show the key followed by " (!)".
        EXPECT_FALSE(game::TranslationLoad(w, id));
        EXPECT_TRUE(game::ActiveStrings(w).empty());
        EXPECT_EQ(game::Cfg(w).lang.language, id);
        EXPECT_EQ(game::_s(w, "label_start"), "label_start (!)");
        // The font and the refreshes are left as they were.
        EXPECT_EQ(game::Cfg(w).rules.mainFont, game::kArabicFont);
        EXPECT_FALSE(t->log().contains("titles and labels follow"));
    }
    // The next press of the language button finds no row and starts again at English.
    EXPECT_EQ(game::TranslationStep(w), "en");
    EXPECT_EQ(game::_s(w, "label_start"), "Start");
}

TEST(Languages, TheButtonStepsThroughEveryLanguageAndSavesNothing) {
    TestGame t(testing_support::TestStart::Direct(game::Room::Start, "mobile"));
    engine::World& w = *t;
    // Writes a first save to compare with, since the presses below must leave the file's whole
    // text unchanged.
    game::IniSaveData(w);
    const std::string saved = SaveFileText(t);
    ASSERT_NE(saved.find("language=en"), std::string::npos);

    // The language button is the title's: the main menu answers it.
    game::Menu& owner = w.create<game::MainMenu>(0, 0);
    game::MobileButton& button = w.create<game::MobileButton>(100, 100);
    button.mid = "language";
    button.text = "EN";
    button.active = true;
    std::vector<std::string> seen;
    // Seven presses for seven rows make one full circle: from "en" through "pt" to "ar" and back
    // to "en".
    for (int press = 0; press < 7; ++press) {
        game::MenuToggletItem(w, &owner, button);
        seen.push_back(button.text);
        EXPECT_EQ(game::Cfg(w).lang.language, game::LanguageById(w, game::Cfg(w).lang.language)->ID);
        EXPECT_EQ(game::ActiveStrings(w).size(), 90u);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"PT", "ES", "DE", "FR", "IT", "AR", "EN"}));
    EXPECT_EQ(SaveFileText(t), saved);
    // The next save of the settings carries the language.
    game::TranslationStep(w);
    // The circle ended at English, so the single step before this save moves to "pt", and only the
    // save puts it in the file.
    game::IniSaveData(w);
    EXPECT_NE(SaveFileText(t).find("language=pt"), std::string::npos);
}

TEST(Languages, ASavedLanguageWithoutARowStartsInEnglish) {
    TestGame t("steam");
    ASSERT_TRUE(t->files().writeText(game::kSaveFile, "[settings]\nlanguage=lt\n"));
    t.restart("steam");
    // Taken after the restart, so that it refers to the game that started from the file just
    // written.
    engine::World& w = *t;
    EXPECT_EQ(game::Cfg(w).lang.language, "en");
    EXPECT_EQ(game::_s(w, "label_start"), "Start");
    EXPECT_TRUE(t->log().contains("no language 'lt', loading en"));
    // Saving after the fallback writes "en", so the unknown id doesn't survive in the file.
    game::IniSaveData(w);
    EXPECT_NE(SaveFileText(t).find("language=en"), std::string::npos);

    // A saved language the game has is kept.
    ASSERT_TRUE(t->files().writeText(game::kSaveFile, "[settings]\nlanguage=fr\n"));
    t.restart("steam");
    EXPECT_EQ(game::Cfg(*t).lang.language, "fr");
    EXPECT_EQ(game::_s(*t, "label_start"), "Commencer");
}
