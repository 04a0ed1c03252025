/*
 * Puts outfit folders on disk, restarts the game so that it lists them, and loads the resulting
 * rows onto fighters. Refusal happens in two stages: a folder's name and kind are judged when the
 * table is built, its images only when a fighter or a card asks for them. Folders must therefore
 * exist before `restart`, while a bad image shows up only at SkinLoad or SkinCardStrip. The
 * remaining tests count live sprites to follow who owns the loaded strips, and carry a worn outfit
 * through a restart.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/fighter/Player.h"
#include "game/progress/skin_images.h"
#include "game/progress/skins.h"
#include "progress_fixture.h"

using namespace progress_test;
namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

fs::path Outfits(TestGame& t) { return t.dir.path() / "content" / "local" / "outfits"; }

// One of the pig's strips as a PNG of `frames` cells of 192 px (or `width` px in all).
void SavePigStrip(TestGame& t, const char* sprite, int frames, const fs::path& png, int width = 0) {
    // The surface belongs to the sprite table and is only borrowed, so `out` is the only one freed
    // here.
    SDL_Surface* src = t->sprites().surface(t->sprites().find(sprite));
    ASSERT_NE(src, nullptr) << sprite;
    // An explicit width makes a strip whose cells do not come out even, which the bad-width case
    // needs.
    const int w = width > 0 ? width : frames * 192;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    // With blending on, the pig's transparent pixels would be mixed into the empty target;
    // switched off, colour and alpha are copied as they are.
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(src, nullptr, out, nullptr);
    fs::create_directories(png.parent_path());
    ASSERT_EQ(IMG_SavePNG(out, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(out);
}

// An outfit folder of the four strips made from the pig's.
void MakeOutfit(TestGame& t, const fs::path& dir) {
    // The frame counts have to match what the loader expects of each file: it divides the base
    // strip's width by 35, for example.
    SavePigStrip(t, "sprite_pig", 35, dir / "base.png");
    SavePigStrip(t, "sprite_pig_idle", 4, dir / "idle.png");
    SavePigStrip(t, "sprite_pig_duck", 4, dir / "duck.png");
    SavePigStrip(t, "sprite_pig_dead", 2, dir / "dead.png");
}

// An index can stay in range after its strip is freed, so `count()` alone would not show a
// release; each index has to be asked whether it is still valid.
int LiveSprites(TestGame& t) {
    int n = 0;
    for (int i = 0; i < t->sprites().count(); ++i) n += t->sprites().valid(i);
    return n;
}

// The pig in a fight room.
game::Player& Pig(TestGame& t) {
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(t.stepUntilRoom("RoomStart"));
    game::GameRoomShow(*t, game::Mode::Classic);
    EXPECT_TRUE(t.stepUntilRoom("RoomGame"));
    return *t->first<game::Player>();
}

// The taunt is part of the check because other outfits leave it at -1; the name and the main strip
// alone would miss a half-finished switch back.
bool WearsPig(TestGame& t, const game::Character& c) {
    return c.skin == "default" && c.skinMain == t->sprites().find("sprite_pig") &&
           c.skinTaunt == t->sprites().find("sprite_pig_taunt");
}

}  // namespace

TEST(OutfitFolders, OnlyFoldersWithNamesTheSaveFileHoldsBecomeRowsAndEachRefusalIsOneLine) {
    TestGame t("steam");
    const fs::path o = Outfits(t);
    MakeOutfit(t, o / "knight");
    TempDir outside;
    fs::create_directories(o / "empty one");
    // One link leads out of the outfits folder and one to a good outfit inside it. Both are
    // refused, so it is the link itself that counts and not where it leads.
    fs::create_directory_symlink(outside.path(), o / "linkout");
    fs::create_directory_symlink(o / "knight", o / "linkin");
    WriteFile(o / "notes.txt", "a plain file");
    struct Refused {
        std::string name, line;
    };
    // Each line is searched for as part of the log's text. Names appear there escaped, a backslash
    // doubled and a newline as \x0a, so a folder name cannot break its refusal into two log lines.
    const std::vector<Refused> refused = {
        {"a\\b", "outfit folder \"a\\\\b\" refused: a path separator"},
        {"semi;colon", "\"semi;colon\" refused: a character the save file reserves"},
        {"x=y", "\"x=y\" refused: a character the save file reserves"},
        {"[sec]", "\"[sec]\" refused"},
        {"line\nbreak", "\"line\\x0abreak\" refused: a control character"},
        {"bad\xff", "\"bad\\xff\" refused: not UTF-8"},
        {"trail ", "\"trail \" refused: a blank at an end"},
        {std::string(65, 'k'), "refused: longer than 64 bytes"},
    };
    for (const Refused& r : refused) fs::create_directories(o / r.name);
    // 64 bytes is the longest name accepted; the 65 in the table above is the first one refused.
    fs::create_directories(o / std::string(64, 'k'));
    t.restart();
    t->step(1);

    std::vector<std::string> local;
    for (const game::SkinRecord& r : game::Cfg(*t).choice.skinList)
        if (r.access == "local") local.push_back(r.id);
    // Listing order: sorted by name.
    EXPECT_EQ(local, (std::vector<std::string>{"localempty one", "local" + std::string(64, 'k'), "localknight"}));
    const game::SkinRecord* knight = game::SkinById(*t, "localknight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->name, "knight");
    EXPECT_EQ(knight->type, "included");
    // The record spells its paths with backslashes, although the folder was made with the
    // platform's own separators.
    EXPECT_EQ(knight->folder, "content\\local\\outfits\\knight\\");
    EXPECT_EQ(knight->base, "content\\local\\outfits\\knight\\base.png");
    EXPECT_FALSE(knight->locked);
    EXPECT_FALSE(game::SkinIsLocked(*t, "localknight"));
    EXPECT_EQ(LogCount(t, "outfit folder \"linkout\" refused: a link"), 1);
    EXPECT_EQ(LogCount(t, "outfit folder \"linkin\" refused: a link"), 1);
    EXPECT_EQ(LogCount(t, "outfit folder \"notes.txt\" refused: not a folder"), 1);
    for (const Refused& r : refused) EXPECT_EQ(LogCount(t, r.line), 1) << r.line;
    // The table holds nothing of the refused names, and no image was read to build it.
    EXPECT_EQ(LogCount(t, "outfit image"), 0);
}

TEST(OutfitFolders, FolderOutfitsNeedTheStoreEditionWithItsClientRunning) {
    for (const char* edition : {"steam", "default"}) {
        for (bool running : {true, false}) {
            SCOPED_TRACE(std::string(edition) + (running ? " running" : " not running"));
            TestGame t(edition);
            MakeOutfit(t, Outfits(t) / "knight");
            t.restart();
            // The restart has already built a table, so the client's state is set afterwards and
            // SkinsInit builds the table again under it. Of the four combinations only "steam"
            // with a running client may list the knight.
            StoreOf(t).setInitialised(running);
            game::SkinsInit(*t);
            EXPECT_EQ(game::SkinById(*t, "localknight") != nullptr, running && edition == std::string("steam"));
        }
    }
}

TEST(OutfitFolders, HostileImagesAreRefusedWithTheirLineAndThePigKeepsHisStrips) {
    TestGame t("steam");
    const fs::path o = Outfits(t);
    MakeOutfit(t, o / "knight");
    const fs::path good = o / "knight" / "base.png";
    const std::string png = ReadFile(good);
    struct Case {
        std::string folder;
        std::string line;  // "" for an outfit that loads
    };
    // Makes the folder as well, since the writes below need it to exist.
    auto base = [&](const std::string& folder) {
        fs::create_directories(o / folder);
        return o / folder / "base.png";
    };
    WriteFile(base("empty"), "");
    // 200 bytes still hold the PNG signature and header, so the file passes as a PNG and fails
    // only when it is decoded.
    WriteFile(base("truncated"), png.substr(0, 200));
    WriteFile(base("text"), "not an image at all, just words");
    std::string huge = png;  // a header claiming 100000 px high
    // Bytes 20 to 23 of a PNG are the height, high byte first: 00 01 86 a0 is 100000. The width is
    // untouched, so a frame is 6720 / 35 = 192 px wide, as the expected line says.
    huge[20] = 0;
    huge[21] = 0x01;
    huge[22] = static_cast<char>(0x86);
    huge[23] = static_cast<char>(0xa0);
    WriteFile(base("huge"), huge);
    // The padding alone is as long as the limit, so the file is over it whatever the size of the
    // strip in front.
    WriteFile(base("overcap"), png + std::string(game::kOutfitImageMaxBytes, '\0'));
    // 35 * 192 + 1 is 6721, one pixel more than 35 whole frames.
    SavePigStrip(t, "sprite_pig", 35, base("badwidth"), 35 * 192 + 1);
    // Opening a FIFO for reading waits for a writer, and there is none here. The kind of file has
    // to be checked before it is opened, or the test would hang.
    ASSERT_EQ(::mkfifo(base("fifo").c_str(), 0600), 0);
    fs::create_symlink(good, base("imagelink"));
    fs::create_directories(o / "noimages");
    // Two rows have an empty line for different reasons: "knight" loads, while "noimages" has
    // nothing to load and falls back to the pig without a word in the log.
    const Case cases[] = {
        {"knight", ""},
        {"empty", "base.png\" refused: not a PNG file"},
        {"truncated", "cannot decode"},
        {"text", "base.png\" refused: not a PNG file"},
        {"huge", "base.png\" refused: frame 192x100000 is larger than 512x512 px"},
        {"overcap", "base.png\" refused: larger than 8388608 bytes"},
        {"badwidth", "base.png\" refused: width 6721 is not a multiple of 35 frames"},
        {"fifo", "base.png\" refused: not a regular file"},
        {"imagelink", "base.png\" refused: a link"},
        {"noimages", ""},
    };
    t.restart();
    game::Player& pig = Pig(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const game::SkinRecord* r = game::SkinById(*t, "local" + c.folder);
        ASSERT_NE(r, nullptr);  // no file is opened when the table is built
        // The log keeps growing from case to case, so only the difference across this one load can
        // be checked.
        const int before = LogCount(t, "outfit image"), lineBefore = LogCount(t, c.line);
        game::SkinLoad(pig, *r);
        // The flag is set after a refusal too; it does not say that the outfit's own images are in
        // use.
        EXPECT_EQ(pig.skinLoaded, true);
        if (c.folder == "knight") {
            EXPECT_EQ(pig.skin, "localknight");
            EXPECT_FALSE(pig.skinBuiltIn);
            EXPECT_EQ(t->sprites().frameCount(pig.skinMain), 35);
            EXPECT_EQ(t->sprites().frameCount(pig.skinDead), 2);
            EXPECT_EQ(pig.skinTaunt, -1);  // only the pig's own outfit has a taunt
        } else {
            EXPECT_TRUE(WearsPig(t, pig));
            if (!c.line.empty()) EXPECT_EQ(LogCount(t, c.line) - lineBefore, 1);
            // A refused image leaves exactly one "outfit image" line. The truncated file is the
            // exception: its decode failure is reported in other words, so that count stays at 0.
            EXPECT_EQ(LogCount(t, "outfit image") - before, c.line.empty() || c.line == "cannot decode" ? 0 : 1);
        }
    }
    // A card reads a drawable strip of a folder outfit, loaded once.
    game::SkinRecord* knight = game::SkinById(*t, "localknight");
    const int card = game::SkinCardStrip(*t, *knight);
    EXPECT_EQ(t->sprites().frameCount(card), 35);
    EXPECT_EQ(game::SkinCardStrip(*t, *knight), card);
    // A refused image gives a card -1 instead of a strip.
    EXPECT_EQ(game::SkinCardStrip(*t, *game::SkinById(*t, "localfifo")), -1);
}

TEST(OutfitFolders, FileStripsAreEachFightersOwnAndFreedOnceAssetsNever) {
    TestGame t("steam");
    MakeOutfit(t, Outfits(t) / "knight");
    t.restart();
    game::Player& pig = Pig(t);
    game::Player& other = t->create<game::Player>(pig.x + 200, pig.y);
    t->step(1);
    // Counted once both fighters exist and have been stepped, so later differences come from the
    // outfits alone.
    const int start = LiveSprites(t);
    const int pigStrip = t->sprites().find("sprite_pig");
    const game::SkinRecord& knight = *game::SkinById(*t, "localknight");

    game::SkinLoad(pig, *game::SkinById(*t, "default"));
    game::SkinLoad(pig, knight);
    game::SkinLoad(other, knight);
    EXPECT_NE(pig.skinMain, other.skinMain);  // two fighters, two strips
    // Four strips for each of two fighters make 8; shared strips would give 4.
    EXPECT_EQ(LiveSprites(t), start + 8);
    // Kept in a local because the next SkinLoad overwrites the field, and the old index is needed
    // to see that it was freed.
    const int firstStrip = pig.skinMain;
    game::SkinLoad(pig, *game::SkinById(*t, "cupid"));
    EXPECT_FALSE(t->sprites().valid(firstStrip));
    EXPECT_TRUE(t->sprites().valid(other.skinMain));
    EXPECT_EQ(pig.skin, "cupid");
    EXPECT_EQ(pig.skinTaunt, -1);
    game::SkinLoad(pig, knight);
    // Back to 8 and not 12: the pig's first four strips were freed when he changed to "cupid".
    EXPECT_EQ(LiveSprites(t), start + 8);
    // SkinSet with the worn id loads nothing more.
    game::SkinSet(pig, "localknight");
    // An unknown id leaves the fighter in what he wears.
    game::SkinSet(pig, "nobody");
    EXPECT_EQ(pig.skin, "localknight");
    EXPECT_EQ(LiveSprites(t), start + 8);

    t->suspend(other);  // a paused fighter is unloaded too
    t->gotoRoom(game::RoomIndex(game::Room::Start));
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    // All 8 file strips are gone after the room change, the suspended fighter's included, while
    // the built-in ones below must still be there.
    EXPECT_EQ(LiveSprites(t), start);
    EXPECT_TRUE(t->sprites().valid(pigStrip));
    for (const game::SkinRecord& r : game::Cfg(*t).choice.skinList)
        if (r.type == "builtin") {
            const int s = t->sprites().find(r.base);
            // A built-in row may name a strip that is not among the sprites, so a negative index
            // is accepted; one that is found has to be valid.
            EXPECT_TRUE(s < 0 || t->sprites().valid(s)) << r.id;
        }
}

TEST(OutfitFolders, AWornFolderOutfitSurvivesARestart) {
    TestGame t("steam");
    MakeOutfit(t, Outfits(t) / "knight");
    t.restart();
    t->step(1);
    // The choice is written to the config and saved directly. After the restart nothing here calls
    // SkinLoad, so the outfit the pig wears in the fight can only come from the saved slot.
    game::Cfg(*t).choice.skins[0] = "localknight";
    game::IniSaveData(*t);
    t.restart();
    game::Player& pig = Pig(t);
    EXPECT_EQ(game::Cfg(*t).choice.skins[0], "localknight");
    EXPECT_EQ(pig.skin, "localknight");
    EXPECT_FALSE(pig.skinBuiltIn);
    EXPECT_EQ(t->sprites().frameCount(pig.skinMain), 35);
}
