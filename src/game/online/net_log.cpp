/*
 * Keeps the newest kKeep lines, dropping the oldest as new ones come, and searches or dumps them.
 */
#include "game/online/net_log.h"

namespace game {

void NetLog::Msg(std::string_view line) {
    lines_.emplace_back(line);
    while (lines_.size() > kKeep) lines_.pop_front();
}

std::string NetLog::MsgDump(std::size_t n) const {
    std::string out;
    // With lines a, b and c, asking for 2 gives "c#b#"; asking for more than there are gives them
    // all.
    for (auto it = lines_.rbegin(); it != lines_.rend() && n > 0; ++it, --n) out += *it + "#";
    return out;
}

bool NetLog::contains(std::string_view needle) const {
    for (const std::string& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace game
