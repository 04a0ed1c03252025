#pragma once
// The string tables: one map from text key to text per language, kept as data files under
// assets/strings/ (one JSON object per language), and the lookups `_s` and `_f`.
#include <cmath>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/world.h"

namespace game {

// Key -> text. A text may hold "%" placeholders; the data files never hold real line
// breaks, "#" stands for one and the language load turns it into "\n".
using StringTable = std::unordered_map<std::string, std::string>;

// Parses one table file (a JSON object of key -> text). nullopt when the text is not such an
// object; members whose value is not text are left out.
std::optional<StringTable> StringTableParse(std::string_view json);
// The table of language `id` from assets/strings/<id>.json. A missing or broken file gives
// an empty table and one log line: the load then falls back to English text by text.
StringTable StringTableRead(engine::World& w, std::string_view id);

// The table operations, one per language, found by name ("StringsEN"). Each returns a new
// table owned by the caller.
StringTable StringsEN(engine::World& w);
StringTable StringsPT(engine::World& w);
StringTable StringsES(engine::World& w);
StringTable StringsDE(engine::World& w);
StringTable StringsFR(engine::World& w);
StringTable StringsIT(engine::World& w);
StringTable StringsAR(engine::World& w);
StringTable StringsLT(engine::World& w);  // no language row names it: always empty

struct StringTableOperation {
    std::string_view name;
    StringTable (*make)(engine::World&);
};
std::span<const StringTableOperation> StringTableOperations();
// The operation called `name`, or null.
const StringTableOperation* StringTableOperationByName(std::string_view name);

// The active table (Config's), read by every lookup.
StringTable& ActiveStrings(engine::World& w);

// The text of `key` in the active table; "key (!)" when it has none.
std::string StringByKey(engine::World& w, std::string_view key);

// A value as a lookup fills it in: text as it is, whole numbers as plain digits.
inline std::string TextOf(std::string_view v) { return std::string(v); }
inline std::string TextOf(const char* v) { return std::string(v); }
inline std::string TextOf(const std::string& v) { return v; }
inline std::string TextOf(char v) { return std::string(1, v); }
template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
std::string TextOf(T v) {
    return std::to_string(v);
}
std::string TextOf(double v);
std::string TextOf(bool v);

// Each value in turn replaces the first "%" still in the text, so a "%" a value brings in is
// filled by the next value; values beyond the last "%" change nothing.
std::string FillText(std::string text, std::span<const std::string> values);

// `text` filled with `values` (no lookup, no "#" handling).
template <class... V>
std::string _f(std::string_view text, const V&... values) {
    const std::string texts[] = {std::string(), TextOf(values)...};
    return FillText(std::string(text), std::span<const std::string>(texts).subspan(1));
}

// The text of `key` in the active table, filled with `values`.
template <class... V>
std::string _s(engine::World& w, std::string_view key, const V&... values) {
    return _f(StringByKey(w, key), values...);
}

// Kept for the translators' workflow, which once rewrote open screens in place; it does
// nothing and nothing calls it.
void TranslateContent(bool force = false);

}  // namespace game
