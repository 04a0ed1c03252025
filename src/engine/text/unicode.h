#pragma once
// UTF-8 helpers for the game's languages (en, pt, es, de, fr, it, ar). Case rules come from
// libunistring so that full mappings such as German sharp s follow Unicode, not a hand table.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Upper case of UTF-8 text. `language` is an ISO 639 code ("de", "pt-BR", "pt_BR" ...) used
// for language-specific rules; empty means none. Invalid bytes become U+FFFD first.
std::string Upper(std::string_view text, std::string_view language);

// Number of characters (code points); each invalid byte counts as one.
std::size_t CharCount(std::string_view text);

// The same text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
