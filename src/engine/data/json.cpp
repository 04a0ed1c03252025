/*
 * Turns text into nlohmann JSON values and back so that a parse error or a wrong type does not
 * reach the caller as an exception. JsonDecode scans the raw text for depth first and only then
 * parses it. The typed getters and the keyed type tests go through JsonFind, so a non-map or a
 * missing key ends in the caller's default or in false.
 */
#include "engine/data/json.h"

namespace engine {

namespace {

// True when lists and maps nest deeper than `limit` (brackets inside strings do not count).
// A cheap scan before the parse: a value that deep is never built, nor torn down again.
bool NestsDeeperThan(std::string_view text, int limit) {
    // With a limit of 2, [[1]] reaches depth 2 and passes, while [[[ returns true at the third
    // bracket. Closers are not matched against openers; that is left to the parser.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> JsonDecode(std::string_view text, std::string* error) {
    if (NestsDeeperThan(text, kJsonMaxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(kJsonMaxDepth) + " lists and maps";
        return std::nullopt;
    }
    // allow_exceptions = false: a parse error yields a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::string JsonEncode(const nlohmann::json& value) {
    // The -1 asks for no indentation, which puts the text on one line, and the false keeps
    // non-ASCII characters as UTF-8 instead of escapes.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* JsonFind(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(std::string(key));
    // The pointer refers into obj, so it lasts only as long as that member does.
    return it == obj.end() ? nullptr : &*it;
}

double JsonGetNumber(const nlohmann::json& obj, std::string_view key, double def) {
    const auto* v = JsonFind(obj, key);
    // Integers and floats both count as numbers; a number written as a string gives def.
    return (v && v->is_number()) ? v->get<double>() : def;
}

std::string JsonGetString(const nlohmann::json& obj, std::string_view key, std::string_view def) {
    const auto* v = JsonFind(obj, key);
    return (v && v->is_string()) ? v->get<std::string>() : std::string(def);
}

bool JsonGetBool(const nlohmann::json& obj, std::string_view key, bool def) {
    const auto* v = JsonFind(obj, key);
    return (v && v->is_boolean()) ? v->get<bool>() : def;
}

bool JsonIsMap(const nlohmann::json& value) { return value.is_object(); }
bool JsonIsList(const nlohmann::json& value) { return value.is_array(); }

bool JsonIsMap(const nlohmann::json& obj, std::string_view key) {
    const auto* v = JsonFind(obj, key);
    return v && v->is_object();
}

bool JsonIsList(const nlohmann::json& obj, std::string_view key) {
    const auto* v = JsonFind(obj, key);
    return v && v->is_array();
}

}  // namespace engine
