/*
 * Stores lines in a bounded window, with line() optionally printing first.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {

void DebugLog::line(std::string_view text) {
    if (echo_) {
        // A string_view need not end in a null, so the precision bounds the read.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    note(text);
}

void DebugLog::note(std::string_view text) {
    lines_.emplace_back(text);
    // Dropped lines still count in total_.
    if (lines_.size() > kKeep) lines_.pop_front();
    ++total_;
}

bool DebugLog::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
