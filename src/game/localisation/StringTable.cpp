/*
 * Loads language tables from JSON files and turns keys and values into display text.
 * StringTableRead fetches a file and StringTableParse checks it, while kOperations lets the
 * language load find a table by name. Lookups go through ActiveStrings to the table held in
 * Config, and FillText puts values already converted by TextOf into the placeholders.
 */
#include "game/localisation/StringTable.h"

#include <array>
#include <cstdio>

#include "engine/data/json.h"
#include "game/base/game.h"
#include "game/base/Config.h"

namespace game {

std::optional<StringTable> StringTableParse(std::string_view json) {
    std::optional<nlohmann::json> doc = engine::JsonDecode(json);
    if (!doc || !doc->is_object()) return std::nullopt;
    StringTable table;
    for (const auto& [key, value] : doc->items())
        if (value.is_string()) table[key] = value.get<std::string>();
    return table;
}

StringTable StringTableRead(engine::World& w, std::string_view id) {
    const std::filesystem::path file = w.assetDir() / "strings" / (std::string(id) + ".json");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        w.log().line("StringTableRead: cannot open " + file.string());
        return {};
    }
    std::string text;
    char buf[4096];
    // fread returns 0 at the end of the file or on an error, and either ends the loop; a text cut
    // short then normally fails to parse and is logged below.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    std::optional<StringTable> table = StringTableParse(text);
    if (!table) {
        w.log().line("StringTableRead: " + file.string() + " is not a table of texts");
        return {};
    }
    // Moves the map out of the optional, which is about to go away, instead of copying every text.
    return std::move(*table);
}

StringTable StringsEN(engine::World& w) { return StringTableRead(w, "en"); }
StringTable StringsPT(engine::World& w) { return StringTableRead(w, "pt"); }
StringTable StringsES(engine::World& w) { return StringTableRead(w, "es"); }
StringTable StringsDE(engine::World& w) { return StringTableRead(w, "de"); }
StringTable StringsFR(engine::World& w) { return StringTableRead(w, "fr"); }
StringTable StringsIT(engine::World& w) { return StringTableRead(w, "it"); }
StringTable StringsAR(engine::World& w) { return StringTableRead(w, "ar"); }
// Reads no file, so it logs nothing either.
StringTable StringsLT(engine::World&) { return {}; }

namespace {
constexpr std::array<StringTableOperation, 8> kOperations{{
    {"StringsEN", StringsEN},
    {"StringsPT", StringsPT},
    {"StringsES", StringsES},
    {"StringsDE", StringsDE},
    {"StringsFR", StringsFR},
    {"StringsIT", StringsIT},
    {"StringsAR", StringsAR},
    {"StringsLT", StringsLT},
}};
}  // namespace

std::span<const StringTableOperation> StringTableOperations() { return kOperations; }

const StringTableOperation* StringTableOperationByName(std::string_view name) {
    // The pointer handed back leads into the constant array above, so it stays valid for the whole
    // run. Names are compared exactly, case included.
    for (const StringTableOperation& op : kOperations)
        if (op.name == name) return &op;
    return nullptr;
}

StringTable& ActiveStrings(engine::World& w) { return Cfg(w).lang.strings; }

std::string StringByKey(engine::World& w, std::string_view key) {
    const StringTable& strings = ActiveStrings(w);
    auto it = strings.find(std::string(key));
    // A missing key stays visible on screen: "start" without an entry shows as "start (!)".
    if (it == strings.end()) return std::string(key) + " (!)";
    return it->second;
}

std::string TextOf(double v) {
    // Whole numbers below 1e15 in size lose their decimals, others get two: 3.0 gives "3" and 2.5
    // gives "2.50". The finite and size tests come before the cast because converting an infinity,
    // a NaN or an oversized double to long long is undefined.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string TextOf(bool v) { return v ? "1" : "0"; }

std::string FillText(std::string text, std::span<const std::string> values) {
    for (const std::string& value : values) {
        // The search restarts at the beginning for each value: "% of %" with "3" and "5" becomes
        // "3 of %", then "3 of 5". Placeholders left without a value stay as "%".
        const std::size_t at = text.find('%');
        if (at == std::string::npos) break;
        text.replace(at, 1, value);
    }
    return text;
}

void TranslateContent(bool) {}

}  // namespace game
