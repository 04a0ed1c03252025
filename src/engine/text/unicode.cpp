/*
 * Wraps libunistring for UTF-8 repair, upper-casing and counting. Upper() repairs its input first
 * and passes on only a bare language code; CharCount() takes the text as it comes.
 */
#include "engine/text/unicode.h"

#include <unicase.h>
#include <uninorm.h>
#include <unistr.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

const uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// "pt-BR" -> "pt": libunistring wants the bare language.
std::string LanguageOnly(std::string_view language) {
    // Stops at the first separator. Anything but letters, or more than three, gives an empty
    // string, for which Upper() applies no language rules: "pt_BR" gives "pt", "x1" gives nothing.
    std::string out;
    for (char c : language) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        if (!std::isalpha(static_cast<unsigned char>(c)) || out.size() >= 3) return {};
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    if (u8_check(Bytes(text), text.size()) == nullptr) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        ucs4_t c = 0;
        // Only one byte is skipped on failure, so decoding resumes at the next byte and a valid
        // character right after a bad one survives.
        const int n = u8_mbtoucr(&c, Bytes(text) + i, text.size() - i);
        if (n > 0) {
            out.append(text.substr(i, static_cast<std::size_t>(n)));
            i += static_cast<std::size_t>(n);
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string Upper(std::string_view text, std::string_view language) {
    if (text.empty()) return {};
    const std::string valid = ValidUtf8(text);
    const std::string lang = LanguageOnly(language);
    std::size_t length = 0;
    // NFC so that a decomposed "c + cedilla" comes out as the one glyph fonts expect.
    uint8_t* upper = u8_toupper(Bytes(valid), valid.size(), lang.empty() ? nullptr : lang.c_str(),
                                UNINORM_NFC, nullptr, &length);
    if (upper == nullptr) return valid;  // out of memory: unchanged text beats nothing
    // libunistring allocates the result with malloc, so free must release it.
    std::unique_ptr<uint8_t, decltype(&std::free)> owned(upper, &std::free);
    return std::string(reinterpret_cast<const char*>(upper), length);
}

std::size_t CharCount(std::string_view text) {
    // Counts code points, not visible glyphs: "c" plus a combining cedilla is 2.
    return u8_mbsnlen(Bytes(text), text.size());
}

}  // namespace engine
