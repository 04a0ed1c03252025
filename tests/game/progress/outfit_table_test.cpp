/*
 * Checks the outfit list that an edition builds and the functions that search it. The tests start
 * a TestGame for a named edition, step it once, then read skinList from the config, whole or
 * through SkinById and its neighbours. Order matters as much as content, because next and previous
 * outfits are found by position. A record's locked flag and the answer of SkinIsLocked are
 * separate: a remembered unlock changes the second and not the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/skins.h"
#include "progress_fixture.h"

using namespace progress_test;

namespace {

// Keeps the list's order, so one comparison of the result catches a missing, extra, doubled or
// misplaced row.
std::vector<std::string> Ids(TestGame& t) {
    std::vector<std::string> out;
    for (const game::SkinRecord& r : game::Cfg(*t).choice.skinList) out.push_back(r.id);
    return out;
}

}  // namespace

TEST(OutfitTable, EachEditionHasItsRowsInCarouselOrder) {
    // These five open the list in the editions tested here and rest follows them: vistra expects 5
    // + 12 = 17 rows, the plain edition 5 + 3 = 8.
    const std::vector<std::string> common = {"default", "bramwell", "among", "zombie", "santa"};
    struct Case {
        const char* edition;
        std::vector<std::string> rest;
    };
    // Editions with the same outfits can still differ in order: steam holds the twelve of vistra
    // but starts them with saiyan, not pirate.
    const Case cases[] = {
        {"vistra", {"pirate", "ninja", "hambo", "cupid", "gopnik", "saiyan", "lepre", "beach", "soccer", "shrek",
                    "bodyguard", "moon"}},
        {"default", {"saiyan", "lepre", "soccer"}},
        {"morrowmill", {"saiyan", "lepre", "soccer"}},
        {"lumbrix", {"saiyan", "lepre", "soccer"}},
        {"steam", {"saiyan", "lepre", "soccer", "cupid", "beach", "bodyguard", "shrek", "pirate", "gopnik", "ninja",
                   "moon", "hambo"}},
        {"mobile", {"hambo", "beach", "cupid", "saiyan", "lepre", "bodyguard", "soccer", "shrek", "gopnik", "pirate",
                    "ninja"}},
        {"quab", {"hambo", "beach", "cupid", "saiyan", "lepre", "bodyguard", "soccer", "shrek", "gopnik", "pirate",
                  "ninja"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        TestGame t(c.edition);
        t->step(1);
        std::vector<std::string> want = common;
        want.insert(want.end(), c.rest.begin(), c.rest.end());
        EXPECT_EQ(Ids(t), want);
        for (const game::SkinRecord& r : game::Cfg(*t).choice.skinList) {
            SCOPED_TRACE(r.id);
            EXPECT_EQ(r.type, r.id == "default" ? "" : "builtin");
            // At creation exactly the "unlockable" rows are locked; the plain edition has
            // no lock-less one of those.
            EXPECT_EQ(r.locked, r.access == "unlockable");
            // Limited to this edition because an unlockable row may have no lock elsewhere, as
            // ninja has none on mobile. The std::string makes this a comparison of text, not of
            // pointers.
            if (c.edition == std::string("default") && r.access == "unlockable") EXPECT_TRUE(r.lock);
            if (r.id != "default") EXPECT_EQ(r.base, "skin_" + r.id + "_base");
        }
    }
}

TEST(OutfitTable, AccessAndLocksOfTheRowsThatDiffer) {
    struct Case {
        const char* edition;
        const char* id;
        const char* access;
        const char* stat;  // "" for no lock
        double threshold;
        int icon;
    };
    // The same outfit can have another threshold or access by edition: saiyan needs 30 on steam
    // and 25 in the plain edition.
    const Case cases[] = {
        {"steam", "saiyan", "unlockable", "stat_top_combo", 30, 5},
        {"steam", "lepre", "unlockable", "stat_things_grabbed", 150, 4},
        {"steam", "hambo", "dlc", "", 0, -1},
        {"default", "saiyan", "unlockable", "stat_top_combo", 25, 5},
        {"default", "lepre", "unlockable", "stat_things_grabbed", 100, 4},
        {"mobile", "pirate", "free", "", 0, -1},
        {"mobile", "cupid", "unlockable", "stat_total_hits", 3000, 5},
        {"mobile", "ninja", "unlockable", "", 0, -1},
        {"vistra", "cupid", "unlockable", "stat_total_hits", 5000, 5},
        {"vistra", "soccer", "unlockable", "stat_heads_knocked", 25, 7},
        {"lumbrix", "santa", "unlockable", "stat_total_kills", 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.id);
        TestGame t(c.edition);
        t->step(1);
        const game::SkinRecord* r = game::SkinById(*t, c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->access, c.access);
        // An empty stat starts with its terminating zero, so the right side is false and the row
        // must carry no lock; its threshold and icon are then not compared.
        ASSERT_EQ(r->lock.has_value(), *c.stat != 0);
        if (r->lock) {
            EXPECT_EQ(r->lock->stat, c.stat);
            EXPECT_EQ(r->lock->value, c.threshold);
            EXPECT_EQ(r->lock->icon, c.icon);
        }
    }
}

TEST(OutfitTable, LookupsWrapAndAnUnknownIdIsNobody) {
    TestGame t("default");
    t->step(1);
    const auto& list = game::Cfg(*t).choice.skinList;
    EXPECT_EQ(game::SkinFindNext(*t, "default", -1)->id, list.back().id);
    EXPECT_EQ(game::SkinFindNext(*t, list.back().id, 1)->id, "default");
    EXPECT_EQ(game::SkinFindNext(*t, "bramwell", 1)->id, "among");
    EXPECT_EQ(game::SkinFindNext(*t, "nobody", 1)->id, "bramwell");  // steps from index 0
    // Index 0 also belongs to "default", so SkinGetIndex alone can't tell an unknown id from the
    // first row; SkinById can, since it returns null.
    EXPECT_EQ(game::SkinGetIndex(*t, "nobody"), 0);
    EXPECT_EQ(game::SkinGetIndex(*t, "zombie"), 3);
    EXPECT_EQ(game::SkinById(*t, "nobody"), nullptr);
    EXPECT_EQ(game::SkinFind(*t, "santa"), game::SkinById(*t, "santa"));
    EXPECT_FALSE(game::SkinIsLocked(*t, "nobody"));
    EXPECT_EQ(game::SkinIniKey(1), "skin_1");
    EXPECT_EQ(game::SkinDir("temp"), "tmp\\");
    EXPECT_EQ(game::SkinDir("knight"), "media\\skins\\knight\\");
    EXPECT_EQ(game::SkinTypeString("crouching"), "crouching");
    EXPECT_EQ(game::SkinTypeString("hat"), std::nullopt);
    EXPECT_EQ(game::SkinFaceOrNone(*t, "sprite_pig"), t->sprites().find("sprite_pig"));
    EXPECT_EQ(game::SkinFaceOrNone(*t, "no/such.png"), -1);
}

TEST(OutfitTable, ARememberedUnlockOpensALockedOutfitAcrossARestart) {
    TestGame t("mobile");
    t->step(1);
    EXPECT_FALSE(game::SkinIsLocked(*t, "pirate"));  // free from the first start
    EXPECT_TRUE(game::SkinIsLocked(*t, "ninja"));    // only a rewarded video opens it
    // No save call follows, so this call itself has to leave the unlock where the restarted game
    // finds it.
    game::SkinSetUnocked(*t, "ninja", true);
    EXPECT_FALSE(game::SkinIsLocked(*t, "ninja"));
    t.restart();
    t->step(1);
    EXPECT_TRUE(game::SkinById(*t, "ninja")->locked);  // the flag itself is rebuilt
    EXPECT_FALSE(game::SkinIsLocked(*t, "ninja"));
    EXPECT_TRUE(game::SkinIsLocked(*t, "hambo"));
}
