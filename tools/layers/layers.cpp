/*
 * Checks that the source folders include each other only downwards through a fixed list of layers.
 * Check scans the .h and .cpp files under the source root, maps each file and each quoted header
 * to a folder with FolderOf, and compares their places with RankOf. Includes between two different
 * folders become edges, and Cycles then searches those edges for folders that reach each other.
 * Problems and cycles are returned in the report; nothing is printed here.
 */
#include "layers/layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace layers {

namespace {

// Bottom first. Inside the game: the ground, then the neighbouring services, then the
// fight, then the shell that starts and steers it all, then the game's construction.
const std::vector<std::string> kLayers = {
    "engine",          "platform",     "game/base",     "game/localisation", "game/interface",
    "game/progress",   "game/services", "game/fighter", "game/enemies",      "game/director",
    "game/online",     "game/shell",   "game",          "app",
};

// Returns each group of folders that include each other, directly or through others, sorted by
// name within the group. Repeated includes between two folders collapse into one edge through the
// set.
std::vector<std::vector<std::string>> Cycles(const std::vector<Include>& edges) {
    std::map<std::string, std::set<std::string>> next;
    for (const Include& e : edges) next[e.from].insert(e.to);
    // Tarjan's strongly connected components; a component of more than one folder is a cycle.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> out;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        // index is the order of first visit; low is the smallest index found to be reachable
        // through folders still on the stack. With a including b and b including a, a gets 0 and b
        // gets 1, then b's low drops to 0 through the edge back.
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : next[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                // Only folders still on the stack count. One already popped belongs to a finished
                // group and must not pull this one into it.
                low[v] = std::min(low[v], index[w]);
            }
        }
        // A folder whose low equals its index is the first visited of its group, and the group is
        // everything above it on the stack, itself included. In the example b returns here, and a
        // then pops both.
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            out.push_back(component);
        }
    };
    // The names are copied first because next[v] in visit adds an empty entry for a folder that is
    // included but includes nothing, so the map can grow during the walk.
    std::vector<std::string> nodes;
    for (const auto& [v, _] : next) nodes.push_back(v);
    for (const std::string& v : nodes)
        if (!index.count(v)) visit(v);
    return out;
}

}  // namespace

// Takes a path relative to the source root with forward slashes: "game/fighter/Player.h" gives
// "game/fighter", "engine/audio/mixer.h" gives "engine". Empty means the path is outside the
// layered folders, and Check skips it.
std::string FolderOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = path.substr(0, slash);
    if (top == "engine" || top == "platform" || top == "app") return top;
    if (top != "game") return {};
    const auto second = path.find('/', slash + 1);
    if (second == std::string::npos) return "game";  // src/game/<file>
    return path.substr(0, second);
}

// Position in kLayers, 0 at the bottom, or -1 for a folder not listed there. The order of that
// list is therefore the rule itself.
int RankOf(const std::string& folder) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

Report Check(const std::filesystem::path& src) {
    Report r;
    // Matches only includes in quotes; headers in angle brackets are ignored.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    // Folders already reported as having no layer, so each gives one problem however many files
    // touch it.
    std::set<std::string> unknown;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the report come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string rel = std::filesystem::relative(file, src).generic_string();
        const std::string from = FolderOf(rel);
        if (from.empty()) continue;
        if (RankOf(from) < 0 && unknown.insert(from).second)
            r.problems.push_back(from + ": a folder with no layer; give it one in tools/layers/layers.cpp and "
                                        "docs/layout.md");
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[1];
            const std::string to = FolderOf(header);
            if (to.empty() || to == from) continue;  // a header beside it, or outside src/
            // Stored before the ranks are compared, so the cycle search also sees allowed includes
            // and folders without a layer.
            r.edges.push_back({from, to, rel, header});
            const int rf = RankOf(from), rt = RankOf(to);
            if (rt < 0 && unknown.insert(to).second)
                r.problems.push_back(to + ": a folder with no layer; give it one in tools/layers/layers.cpp and "
                                          "docs/layout.md");
            // A folder without a rank cannot be compared and was reported above. "game/director"
            // (9) may include "game/base" (2), but the reverse goes on to the problem below.
            if (rf < 0 || rt < 0 || rt < rf) continue;
            r.problems.push_back(rel + " includes \"" + header + "\": " + from + " may not include " + to +
                                 ", which stands above it");
        }
    }
    r.cycles = Cycles(r.edges);
    return r;
}

}  // namespace layers
