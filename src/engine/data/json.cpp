#include "engine/data/json.h"

namespace engine {

std::optional<nlohmann::json> JsonDecode(std::string_view text) {
    // allow_exceptions = false: a parse error yields a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::string JsonEncode(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* JsonFind(const nlohmann::json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(std::string(key));
    return it == obj.end() ? nullptr : &*it;
}

double JsonGetNumber(const nlohmann::json& obj, std::string_view key, double def) {
    const auto* v = JsonFind(obj, key);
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
