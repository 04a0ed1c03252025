#pragma once
// The network message log that the online objects keep and the monitor shows: one line per
// message, newest last, bounded.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace game {

class NetLog {
public:
    static constexpr std::size_t kKeep = 64;
    // Msg: appends one line.
    void Msg(std::string_view line);
    // MsgDump: the last n lines, newest first, each followed by "#" (the shown line break).
    std::string MsgDump(std::size_t n) const;
    // SetupMessages: empties the log.
    void SetupMessages() { lines_.clear(); }
    const std::deque<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;

private:
    std::deque<std::string> lines_;
};

}  // namespace game
