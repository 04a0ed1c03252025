#pragma once
// The string tables and the lookup of texts by key.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

class Config;

void TranslationSetup(Config& config);
bool TranslationLoad(engine::World& w, std::string_view id);

// `text` with each "%" replaced, left to right, by the next value.
std::string _f(std::string_view text, std::initializer_list<std::string> values = {});
// The text of `key` in the active table, filled as _f does; a missing key shows as "key (!)".
std::string _s(engine::World& w, std::string_view key, std::initializer_list<std::string> values = {});

}  // namespace game
