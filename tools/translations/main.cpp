// bb-translations: turns the translators' sheets, saved as CSV files, into the game's string
// tables. Reads files only; nothing is fetched.
//
//   bb-translations --out assets/strings [--keys keys.csv] en=english.csv pt=portuguese.csv ...
#include <iostream>
#include <string>
#include <string_view>

#include "tools/translations/sheet.h"

int main(int argc, char** argv) {
    translations::Sheets sheets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--out" || arg == "--keys") && i + 1 < argc) {
            (arg == "--out" ? sheets.out : sheets.keySheet) = argv[++i];
        } else if (const auto eq = arg.find('='); eq != std::string_view::npos && eq > 0 && arg[0] != '-') {
            sheets.languages.emplace_back(std::string(arg.substr(0, eq)), std::string(arg.substr(eq + 1)));
        } else {
            std::cerr << "usage: bb-translations --out FOLDER [--keys KEYS.csv] [ID=SHEET.csv ...]\n";
            return 2;
        }
    }
    return translations::Convert(sheets, std::cerr);
}
