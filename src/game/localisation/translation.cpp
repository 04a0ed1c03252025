#include "game/localisation/translation.h"

#include "game/base/game.h"
#include "game/base/Config.h"

namespace game {

void TranslationSetup(Config&) {}

bool TranslationLoad(engine::World& w, std::string_view id) {
    Config& c = Cfg(w);
    w.log().line("TranslationLoad: " + std::string(id));
    c.lang.strings.clear();
    c.lang.language = std::string(id);
    return false;  // no tables yet: every lookup shows its key
}

std::string _f(std::string_view text, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (char ch : text) {
        if (ch == '%' && next != values.end())
            out += *next++;
        else
            out += ch;
    }
    return out;
}

std::string _s(engine::World& w, std::string_view key, std::initializer_list<std::string> values) {
    const auto& strings = Cfg(w).lang.strings;
    auto it = strings.find(std::string(key));
    if (it == strings.end()) return std::string(key) + " (!)";
    return _f(it->second, values);
}

}  // namespace game
