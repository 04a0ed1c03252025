/*
 * Checks which background folders the game accepts from the player's content directory, by
 * building good and bad ones on disk and restarting the game over them. The helper writes a folder
 * with or without its last picture, and the test compares the resulting list with the log. Folders
 * are looked at when the game starts, so each change on disk is followed by a restart before the
 * list is read again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/progress/user_content.h"
#include "progress_fixture.h"

using namespace progress_test;
namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

game::UserContent& Content(TestGame& t) { return *t->first<game::UserContent>(); }

// With front false the folder lacks one of its three pictures, which is enough to keep it off the
// list.
void Background(const fs::path& dir, bool front, const std::string& cfg = "[layers]\nspeed=1\n") {
    fs::create_directories(dir);
    WriteFile(dir / "cfg.ini", cfg);
    for (const char* f : {"back.png", "middle.png"}) WriteFile(dir / f, "png");
    if (front) WriteFile(dir / "front.png", "png");
}

}  // namespace

TEST(UserContent, TheFoldersAreMadeAtTheFirstStartAndCompleteBackgroundsAreListedAtTheNext) {
    TestGame t("steam");
    const fs::path root = t.dir.path() / "content" / "local";
    for (const char* d : {"", "backgrounds", "outfits"}) EXPECT_TRUE(fs::is_directory(root / d)) << d;
    // No value at all, which is different from an empty list.
    EXPECT_EQ(Content(t).backgrounds, std::nullopt);
    EXPECT_EQ(Content(t).bgLoaded, "");
    EXPECT_EQ(Content(t).bg, (std::array<int, 3>{-1, -1, -1}));

    const fs::path bgs = root / "backgrounds";
    Background(bgs / "night", false);
    // The explicit length of 10 keeps the zero bytes; without it the string would end after its
    // first byte.
    const std::string binary("\x89\0\xff[x\r\n=\0\0", 10);
    Background(bgs / "binary", true, binary);
    Background(bgs / "a\\b", true);
    TempDir outside;
    Background(outside.path() / "far", true);
    // The link's target is a complete background, so only its being a link can keep it out.
    fs::create_directory_symlink(outside.path() / "far", bgs / "linked");
    Background(bgs / "piped", true);
    fs::remove(bgs / "piped" / "cfg.ini");
    // Opening a pipe for reading normally blocks until a writer comes, so a start that opened this
    // one would hang.
    ASSERT_EQ(::mkfifo((bgs / "piped" / "cfg.ini").c_str(), 0600), 0);
    t.restart();
    EXPECT_EQ(Content(t).backgrounds, (std::vector<std::string>{"binary"}));
    EXPECT_EQ(LogCount(t, "DIR: night EXISTS"), 1);
    EXPECT_EQ(LogCount(t, "DIR: piped EXISTS"), 1);
    EXPECT_EQ(LogCount(t, "BACKGROUND READY: binary"), 1);
    EXPECT_EQ(LogCount(t, "DIR: linked"), 0);
    EXPECT_EQ(LogCount(t, "DIR: a\\"), 0);
    // The settings file is only read: it keeps its name and bytes, nothing is set beside it.
    EXPECT_EQ(ReadFile(bgs / "binary" / "cfg.ini"), binary);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(bgs / "binary")) files.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"back.png", "cfg.ini", "front.png", "middle.png"}));

    WriteFile(bgs / "night" / "front.png", "png");
    t.restart();
    EXPECT_EQ(Content(t).backgrounds, (std::vector<std::string>{"binary", "night"}));
    EXPECT_EQ(LogCount(t, "BACKGROUND READY: night"), 1);
    EXPECT_TRUE(game::UCValidBackgroundDir(*t, "night"));
    EXPECT_FALSE(game::UCValidBackgroundDir(*t, "missing"));
    // The parent folder does exist, so existence alone must not make a name valid.
    EXPECT_FALSE(game::UCValidBackgroundDir(*t, ".."));
}
