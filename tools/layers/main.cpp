// bb-check-layers [SRC]: lists the includes between the folders of src/, the folders that
// reach each other in a circle, and what breaks the layer rule (docs/layout.md). Exit 1 on
// a break.
#include <cstdio>
#include <map>
#include <set>

#include "layers/layers.h"

int main(int argc, char** argv) {
    const std::filesystem::path src = argc > 1 ? argv[1] : "src";
    if (!std::filesystem::is_directory(src)) {
        std::fprintf(stderr, "bb-check-layers: %s is no folder\n", src.string().c_str());
        return 2;
    }
    const layers::Report r = layers::Check(src);
    std::map<std::string, std::set<std::string>> edges;
    for (const auto& e : r.edges) edges[e.from].insert(e.to);
    for (const auto& [from, tos] : edges) {
        std::printf("%s ->", from.c_str());
        for (const auto& to : tos) std::printf(" %s", to.c_str());
        std::printf("\n");
    }
    for (const auto& c : r.cycles) {
        std::printf("circle:");
        for (const auto& f : c) std::printf(" %s", f.c_str());
        std::printf("\n");
    }
    for (const auto& p : r.problems) std::fprintf(stderr, "%s\n", p.c_str());
    return r.problems.empty() ? 0 : 1;
}
