#pragma once
// One row of the languages table. Config holds the table, so the row lives in the ground.
#include <string>

namespace game {

// The interface fonts a language can ask for.
inline constexpr int kArabicFont = 0;
inline constexpr int kMainFont = 1;

struct Language {
    Language(std::string id, std::string englishName, std::string sheetDoc, int rowFont, std::string rowCode,
             bool isFull = false)
        : ID(std::move(id)), name(std::move(englishName)), doc(std::move(sheetDoc)), font(rowFont),
          code(std::move(rowCode)), full(isFull) {}

    std::string ID;    // two lower-case letters; names the table operation ("Strings" + upper case)
    std::string name;  // English name
    std::string doc;   // the translators' sheet document (only the sheet tool's concern)
    int request = -1;  // pending sheet download; none in the game itself
    int font = kMainFont;
    std::string code;  // matched when stepping and against the system language
    bool full = false;
};

}  // namespace game
