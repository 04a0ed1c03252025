#pragma once
// The folders of src/ as layers, and the check that includes run only downward: a folder may
// include its own headers and those of folders below it. The table is in layers.cpp; the
// rule in words is in docs/layout.md.
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

// The layer of a path under src/ ("game/fighter/Player.h" -> "game/fighter"); the engine
// is one layer. Empty for a path outside every known top folder.
std::string FolderOf(const std::string& pathUnderSrc);

// Where the folder stands: higher is further up. -1 for a folder the table does not know.
int RankOf(const std::string& folder);

struct Include {
    std::string from, to;  // folders
    std::string file;      // the including file, under src/
    std::string header;    // as written
};

struct Report {
    std::vector<Include> edges;                    // every include between two folders
    std::vector<std::string> problems;             // what breaks the rule, one line each
    std::vector<std::vector<std::string>> cycles;  // folders that reach each other
};

// Reads every .h and .cpp under `src`.
Report Check(const std::filesystem::path& src);

}  // namespace layers
