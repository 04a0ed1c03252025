#include "layers/layers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/tempdir.h"

namespace {

using testing_support::TempDir;

void Write(const std::filesystem::path& root, const std::string& rel, const std::string& text) {
    const auto path = root / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

int Count(const layers::Report& r, const std::string& part) {
    int n = 0;
    for (const auto& p : r.problems) n += p.find(part) != std::string::npos;
    return n;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The real tree: every include runs downward, so no folders reach each other in a circle.
TEST(Layers, TheSourceTreeKeepsTheRule) {
    const layers::Report r = layers::Check(testing_support::SourceDir() / "src");
    EXPECT_TRUE(r.problems.empty()) << Lines(r.problems);
    EXPECT_GT(r.edges.size(), 50u);  // it did read the tree
    EXPECT_TRUE(r.cycles.empty());
}

TEST(Layers, FoldersOfPaths) {
    const struct {
        const char* path;
        const char* folder;
    } rows[] = {
        {"engine/core/world.h", "engine"},          {"platform/services.h", "platform"},
        {"game/base/kinds.h", "game/base"},         {"game/fighter/Player.cpp", "game/fighter"},
        {"game/game.cpp", "game"},                  {"app/main.cpp", "app"},
        {"SDL.h", ""},                              {"support/tempdir.h", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(layers::FolderOf(r.path), r.folder) << r.path;
    EXPECT_LT(layers::RankOf("game/base"), layers::RankOf("game/localisation"));
    EXPECT_LT(layers::RankOf("game/fighter"), layers::RankOf("game/shell"));
    EXPECT_EQ(layers::RankOf("game/weather"), -1);
}

// A small tree with faults of each kind, and includes that are allowed.
TEST(Layers, UpwardIncludesCirclesAndUnknownFoldersAreReported) {
    TempDir dir;
    Write(dir.path(), "game/base/sound.cpp", "#include \"game/base/sound.h\"\n#include \"game/fighter/Player.h\"\n");
    // Down to the ground is allowed; up to the enemies is not, however the include is spaced.
    Write(dir.path(), "game/fighter/Player.cpp",
          "#include \"game/base/sound.h\"\n  #  include \"game/enemies/Enemy.h\"\n#include <vector>\n");
    Write(dir.path(), "game/enemies/Enemy.cpp", "#include \"game/fighter/Player.h\"\n");
    Write(dir.path(), "game/localisation/Text.cpp", "#include \"game/interface/Menu.h\"\n");
    Write(dir.path(), "game/weather/Rain.cpp", "#include \"game/base/sound.h\"\n");
    const layers::Report r = layers::Check(dir.path());
    EXPECT_EQ(Count(r, "game/base/sound.cpp includes \"game/fighter/Player.h\""), 1) << Lines(r.problems);
    EXPECT_EQ(Count(r, "game/localisation/Text.cpp includes \"game/interface/Menu.h\""), 1) << Lines(r.problems);
    EXPECT_EQ(Count(r, "game/fighter/Player.cpp includes \"game/enemies/Enemy.h\""), 1) << Lines(r.problems);
    EXPECT_EQ(Count(r, "game/fighter/Player.cpp"), 1) << Lines(r.problems);
    EXPECT_EQ(Count(r, "game/enemies/Enemy.cpp"), 0) << Lines(r.problems);
    EXPECT_EQ(Count(r, "game/weather: a folder with no layer"), 1) << Lines(r.problems);
    // base <-> fighter and fighter <-> enemies: one circle through the fighter.
    ASSERT_EQ(r.cycles.size(), 1u);
    EXPECT_EQ(r.cycles[0], (std::vector<std::string>{"game/base", "game/enemies", "game/fighter"}));

    // Only downward includes: nothing to report, no circle.
    TempDir clean;
    Write(clean.path(), "game/fighter/Player.cpp", "#include \"game/base/sound.h\"\n");
    Write(clean.path(), "game/enemies/Enemy.cpp", "#include \"game/fighter/Player.h\"\n");
    const layers::Report c = layers::Check(clean.path());
    EXPECT_TRUE(c.problems.empty()) << Lines(c.problems);
    EXPECT_EQ(c.edges.size(), 2u);
    EXPECT_TRUE(c.cycles.empty());
}

}  // namespace
