/*
 * Holds the logging half of KindParse, so the templates in the header need only its declaration
 * and no logging include.
 */
#include "game/base/kinds.h"

#include <string>

#include "game/base/debug_log.h"

namespace game {

void KindRefused(engine::World& w, std::string_view where, std::string_view set, std::string_view text,
                 std::string_view used) {
    Log(w, std::string(where) + ": '" + std::string(text) + "' is no " + std::string(set) + "; using '" +
               std::string(used) + "'");
}

}  // namespace game
