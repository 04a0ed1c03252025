#pragma once
// JSON over nlohmann-json that never throws: bad text is nullopt, a wrong type is the default.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Text from outside (a download, a file) may nest lists and maps at most this deep.
inline constexpr int kJsonMaxDepth = 256;

// nullopt for bad text or text nested deeper than kJsonMaxDepth; `error`, when given, says which.
std::optional<nlohmann::json> JsonDecode(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 inside strings is replaced rather than thrown on.
std::string JsonEncode(const nlohmann::json& value);

// The member `key` of a map, or null when `obj` is not a map or has no such member.
const nlohmann::json* JsonFind(const nlohmann::json& obj, std::string_view key);

double JsonGetNumber(const nlohmann::json& obj, std::string_view key, double def);
std::string JsonGetString(const nlohmann::json& obj, std::string_view key, std::string_view def);
bool JsonGetBool(const nlohmann::json& obj, std::string_view key, bool def);

bool JsonIsMap(const nlohmann::json& value);
bool JsonIsList(const nlohmann::json& value);
// The same tests on a member; false when it is missing.
bool JsonIsMap(const nlohmann::json& obj, std::string_view key);
bool JsonIsList(const nlohmann::json& obj, std::string_view key);

}  // namespace engine
