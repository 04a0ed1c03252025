// The JSON readers on any bytes: never a throw or a crash, and what decodes encodes to text
// that decodes to the same value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = engine::JsonDecode(text);
    if (!value) return 0;
    if (engine::JsonIsMap(*value)) {
        for (const auto& [key, member] : value->items()) {
            engine::JsonGetNumber(*value, key, 0);
            engine::JsonGetString(*value, key, "");
            engine::JsonGetBool(*value, key, false);
            engine::JsonIsMap(*value, key);
            engine::JsonIsList(*value, key);
            (void)member;
        }
    }
    engine::JsonFind(*value, "type");
    const auto again = engine::JsonDecode(engine::JsonEncode(*value));
    if (!again || *again != *value) std::abort();
    return 0;
}
