// The headless input script parser on any text: no crash, no overflow, and what it accepts
// is in frame order within the frames a script may name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bb_tools::InputScript script;
    std::string error;
    if (!bb_tools::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    long long last = 0;
    for (const auto& e : script.events) {
        if (e.frame < last || e.frame < 0 || e.frame > bb_tools::kMaxScriptFrame + 1) std::abort();
        last = e.frame;
    }
    return 0;
}
