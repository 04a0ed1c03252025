#pragma once
// The debug output: one line per call. Tests read the lines back; a window build
// also echoes them to stderr.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

class DebugLog {
public:
    void line(std::string_view text);
    // A line for the log only, never echoed to the terminal: the records of calls that the
    // local stand-ins of outside services answer, which tell a player nothing.
    void note(std::string_view text);
    void setEcho(bool on) { echo_ = on; }
    // The most recent lines (a bounded window, oldest first).
    const std::deque<std::string>& lines() const { return lines_; }
    std::size_t total() const { return total_; }
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

    static constexpr std::size_t kKeep = 8192;

private:
    std::deque<std::string> lines_;
    std::size_t total_ = 0;
    bool echo_ = false;
};

}  // namespace engine
