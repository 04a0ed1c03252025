#pragma once
// The translators' sheets, exported as CSV files, turned into the game's string tables.
//
// The key sheet: a header line, then key, English text. A language sheet: a header line,
// then key, English text, translation (the English sheet's text is its second column).
// Every output goes into the one folder given:
//   <id>.json   the table the game loads (assets/strings/ when that is the folder)
//   <ID>.txt    one "key|text|" line per row, for the translators
//   keys.txt    every key of the key sheet, last first, with its English text
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace translations {

struct SheetRow {
    std::string key, text;
    bool operator==(const SheetRow&) const = default;
};

// Keys and language ids the tool accepts: [a-z0-9_]+. Anything else in a sheet is a fault of
// the sheet (a broken reference, a stray cell), never a file name or code.
bool ValidKey(std::string_view key);

// The rows of the key sheet, in sheet order. Broken references ("#REF!") and empty rows are
// left out quietly, other bad keys with a line in `problems`.
std::vector<SheetRow> ReadKeySheet(std::string_view csv, std::vector<std::string>& problems);
// The rows of one language's sheet: the text from the second column for "en", else the third;
// a line without that column gives no row. Line breaks in a text are dropped ("#" is the
// game's line break); rows with an empty key or text are left out. The "Identifier" row is
// kept: the text file has it, the table leaves it out.
std::vector<SheetRow> ReadLanguageSheet(std::string_view csv, std::string_view id,
                                        std::vector<std::string>& problems);

std::string TableFile(const std::vector<SheetRow>& rows);    // JSON object, rows in order, no "Identifier"
std::string TextFile(const std::vector<SheetRow>& rows);     // "key|text|" lines
std::string KeyFile(const std::vector<SheetRow>& keys);      // "/// String Macros" and one line per key

struct Sheets {
    std::filesystem::path keySheet;                                      // empty: none
    std::vector<std::pair<std::string, std::filesystem::path>> languages;  // id, sheet
    std::filesystem::path out;
};

// Reads every sheet and writes the outputs; 0 when every sheet was read without a problem and
// everything was written, 1 otherwise (the good rows are still written).
// Problems go to `err`, one line each.
int Convert(const Sheets& sheets, std::ostream& err);

}  // namespace translations
