// The translation sheet converter on small sheets with the awkward cases spreadsheets export:
// commas and quotes inside texts, CR LF line ends, line breaks in a cell, broken keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/tempdir.h"
#include "tools/translations/csv.h"
#include "tools/translations/sheet.h"

namespace fs = std::filesystem;
using translations::SheetRow;

namespace {

// Binary mode keeps the CR LF pairs as the test spells them. The stream is a temporary, so the
// file is flushed and closed before the next statement reads it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that can't be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(Csv, QuotedFieldsDoubledQuotesAndLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<translations::CsvRecord> want;
    };
    // A line end closes a record and the last one adds none: ",,\n\nx\n" is three records, the
    // blank line being one with a single empty field. Inside quotes a comma or CR LF is plain text
    // and a doubled quote stands for one. The byte-order mark must not become part of the first
    // key.
    const Case cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"crlf and no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"comma and quote inside", "\"k\",\"Hi, \"\"pig\"\"!\"\r\n", {{"k", "Hi, \"pig\"!"}}},
        {"quote-comma-quote inside", "\"k\",\"a\"\",\"\"b\"\n", {{"k", "a\",\"b"}}},
        {"line break inside", "\"k\",\"one\r\ntwo\"\n", {{"k", "one\r\ntwo"}}},
        {"empty fields and blank line", ",,\n\nx\n", {{"", "", ""}, {""}, {"x"}}},
        {"byte-order mark", "\xEF\xBB\xBFk,v\n", {{"k", "v"}}},
    };
    for (const Case& c : cases) {
        const translations::CsvResult r = translations::CsvParse(c.text);
        EXPECT_EQ(r.records, c.want) << c.name;
        EXPECT_FALSE(r.unterminatedQuote) << c.name;
    }
    // With no closing quote the field runs to the end of the input, taking the line end with it.
    // The record is still returned, and only the flag tells that the sheet is broken.
    const translations::CsvResult open = translations::CsvParse("\"k\",\"never closed\n");
    EXPECT_TRUE(open.unterminatedQuote);
    ASSERT_EQ(open.records.size(), 1u);
    EXPECT_EQ(open.records[0][1], "never closed\n");
}

TEST(TranslationSheets, LanguageSheetRowRules) {
    // One row for each rule: a header, a plain text, doubled quotes, line breaks in cells, the
    // "Identifier" row, a broken reference, a malformed key, a missing column, an empty
    // translation, and two kinds of blank line.
    const std::string sheet =
        "\"Key\",\"English\",\"Translation\"\r\n"
        "\"label_start\",\"Start\",\"Iniciar\"\r\n"
        "\"info_quote\",\"Say \"\"hi\"\", pig\",\"Diga \"\"oi\"\", porco\"\r\n"
        "\"info_two\",\"one\ntwo\",\"um\r\ndois\"\r\n"
        "\"Identifier\",\"Identifier\",\"Identifier\"\r\n"
        "\"#REF!\",\"x\",\"y\"\r\n"
        "\"Bad Key\",\"x\",\"y\"\r\n"
        "\"info_short\",\"only English\"\r\n"
        "\"info_untranslated\",\"English\",\"\"\r\n"
        "\r\n"
        ",,\r\n";
    std::vector<std::string> problems;
    // "pt" reads the third column, so a row that lacks it or has it empty gives nothing. Line
    // breaks inside a cell are removed without a space in their place: "um\r\ndois" becomes
    // "umdois".
    EXPECT_EQ(translations::ReadLanguageSheet(sheet, "pt", problems),
              (std::vector<SheetRow>{{"label_start", "Iniciar"},
                                     {"info_quote", "Diga \"oi\", porco"},
                                     {"info_two", "umdois"},
                                     {"Identifier", "Identifier"}}));
    // Only the malformed key is reported. The header, the "#REF!" row, the rows without a
    // translation and the blank lines are dropped silently.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Bad Key"), std::string::npos);
    // The text file keeps the "Identifier" row; the table leaves it out.
    const std::vector<SheetRow> withIdentifier = {{"Identifier", "Identifier"}, {"label_start", "Iniciar"}};
    EXPECT_EQ(translations::TextFile(withIdentifier), "Identifier|Identifier|\nlabel_start|Iniciar|\n");
    // Parsing and dumping again takes the file's own spacing out of the comparison, while
    // `ordered_json` keeps the order of its keys.
    EXPECT_EQ(nlohmann::ordered_json::parse(translations::TableFile(withIdentifier)).dump(),
              R"({"label_start":"Iniciar"})");

    problems.clear();
    // English takes the second column, so the short line gives a row too.
    EXPECT_EQ(translations::ReadLanguageSheet(sheet, "en", problems),
              (std::vector<SheetRow>{{"label_start", "Start"},
                                     {"info_quote", "Say \"hi\", pig"},
                                     {"info_two", "onetwo"},
                                     {"Identifier", "Identifier"},
                                     {"info_short", "only English"},
                                     {"info_untranslated", "English"}}));
}

TEST(TranslationSheets, KeySheetAndItsKeyFileLastKeyFirst) {
    std::vector<std::string> problems;
    // Two of the four rows under the header are dropped, but only one of them counts as a problem.
    const std::vector<SheetRow> keys = translations::ReadKeySheet(
        "Key,English\nlabel_back,Back\nx#REF!y,Broken\nlabel_combo,\"% HIT COMBO, \"\"nice\"\"\"\nBAD,No\n", problems);
    ASSERT_EQ(keys, (std::vector<SheetRow>{{"label_back", "Back"}, {"label_combo", "% HIT COMBO, \"nice\""}}));
    EXPECT_EQ(problems.size(), 1u);
    // The order is reversed: "label_combo" comes second in the sheet and first here. The English
    // text follows as a comment, its quotes unescaped.
    EXPECT_EQ(translations::KeyFile(keys),
              "/// String Macros\n"
              "string_label_combo = _s(\"label_combo\") // % HIT COMBO, \"nice\"\n"
              "string_label_back = _s(\"label_back\") // Back\n");
    EXPECT_TRUE(translations::ReadKeySheet("Key,English\r\n", problems).empty());
}

TEST(TranslationSheets, ConvertWritesTheTablesTextFilesAndKeyFileIntoItsFolderOnly) {
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "out";
    Write(dir.path() / "keys.csv", "Key,English\r\nlabel_start,Start\r\nlabel_combo,% HIT COMBO\r\n");
    Write(dir.path() / "en.csv", "Key,English\r\nlabel_start,Start\r\nlabel_combo,% HIT COMBO\r\n");
    Write(dir.path() / "de.csv",
          "Key,English,German\r\nlabel_start,Start,Starten\r\nlabel_combo,% HIT COMBO,\"% TREFFER, \"\"COMBO\"\"\"\r\n"
          "evil key,x,\"\"\"); system(\"\"rm\"\"\"\r\n");
    Write(dir.path() / "only_header.csv", "Key,English\r\n");

    translations::Sheets sheets;
    sheets.out = out;
    sheets.keySheet = dir.path() / "keys.csv";
    // Two good sheets, then an id that would climb out of the folder and a sheet that does not
    // exist. The good ones come first, and their files are checked below in spite of the failures.
    sheets.languages = {{"en", dir.path() / "en.csv"},
                        {"de", dir.path() / "de.csv"},
                        {"../escape", dir.path() / "en.csv"},
                        {"it", dir.path() / "missing.csv"}};
    std::ostringstream err;
    EXPECT_EQ(translations::Convert(sheets, err), 1) << "a bad id and a missing sheet are failures";
    // The malformed key in the German sheet is named in the messages, and the table read below
    // holds the other two rows only.
    EXPECT_NE(err.str().find("evil key"), std::string::npos);
    EXPECT_NE(err.str().find("'../escape'"), std::string::npos);

    const nlohmann::ordered_json de = nlohmann::ordered_json::parse(Read(out / "de.json"));
    EXPECT_EQ(de.dump(), R"({"label_start":"Starten","label_combo":"% TREFFER, \"COMBO\""})");
    EXPECT_EQ(Read(out / "DE.txt"), "label_start|Starten|\nlabel_combo|% TREFFER, \"COMBO\"|\n");
    EXPECT_EQ(nlohmann::ordered_json::parse(Read(out / "en.json")).dump(),
              R"({"label_start":"Start","label_combo":"% HIT COMBO"})");
    // 17 is the length of the heading; a missing file reads as "" and fails the comparison.
    EXPECT_EQ(Read(out / "keys.txt").substr(0, 17), "/// String Macros");

    // Nothing outside the folder, nothing left half-written in it.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted; capitals come first in
    // byte order. The exact list also proves that no temporary file stayed behind and that the
    // missing "it" sheet left no output.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DE.txt", "EN.txt", "de.json", "en.json", "keys.txt"}));
    // Joined to `out`, the id "../escape" would land here, one folder up; the second name is the
    // capitalised one that text files get.
    EXPECT_FALSE(fs::exists(dir.path() / "escape.json"));
    EXPECT_FALSE(fs::exists(dir.path() / "ESCAPE.txt"));

    // A key sheet of only its header writes no key file.
    testing_support::TempDir again;
    translations::Sheets headerOnly;
    headerOnly.out = again.path();
    headerOnly.keySheet = dir.path() / "only_header.csv";
    // A key sheet without keys is no failure, so the result is 0 although nothing is written.
    EXPECT_EQ(translations::Convert(headerOnly, err), 0);
    EXPECT_FALSE(fs::exists(again.path() / "keys.txt"));
}

TEST(TranslationSheets, ASheetProblemFailsTheRunButTheGoodRowsAreWritten) {
    struct Case {
        const char* name;
        std::string sheet;
        int exitCode;
    };
    // The unterminated quote is on the last row because it swallows all that follows it;
    // "label_start" is complete by then and has to survive. A "#REF!" row leaves the exit code at
    // 0, unlike a malformed key.
    const Case cases[] = {
        {"clean", "Key,English,Portuguese\nlabel_start,Start,Iniciar\n", 0},
        {"bad key", "Key,English,Portuguese\nlabel_start,Start,Iniciar\nBad Key,x,y\n", 1},
        {"unterminated quote", "Key,English,Portuguese\nlabel_start,Start,Iniciar\nlabel_back,Back,\"Voltar\n", 1},
        {"broken reference is quiet", "Key,English,Portuguese\nlabel_start,Start,Iniciar\n#REF!,x,y\n", 0},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        Write(dir.path() / "pt.csv", c.sheet);
        translations::Sheets sheets;
        sheets.out = dir.path() / "out";
        sheets.languages = {{"pt", dir.path() / "pt.csv"}};
        std::ostringstream err;
        EXPECT_EQ(translations::Convert(sheets, err), c.exitCode) << c.name << ": " << err.str();
        // `value` falls back to "" when the key is absent, so a lost row shows as a failed
        // comparison that names its case.
        EXPECT_EQ(nlohmann::ordered_json::parse(Read(sheets.out / "pt.json")).value("label_start", ""), "Iniciar")
            << c.name;
    }
}

// Plants links where the converter might write, then checks that their targets keep their contents
// and that the refused output is reported.
TEST(TranslationSheets, LinksPlantedInTheOutputFolderAreNeverWrittenThrough) {
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "out", outside = dir.path() / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    Write(outside / "victim.txt", "precious");
    Write(outside / "other.txt", "also precious");
    // A link at the target and one at the temporary name beside the other output.
    fs::create_symlink(outside / "victim.txt", out / "PT.txt");
    // Two spellings of a temporary name are covered. The second link points at a file that does
    // not exist, so writing through it would create `missing.json`, which is looked for below.
    fs::create_symlink(outside / "other.txt", out / ".pt.json.tmp");
    fs::create_symlink(outside / "missing.json", out / "pt.json.tmp");
    Write(dir.path() / "pt.csv", "Key,English,Portuguese\nIdentifier,Identifier,Identifier\nlabel_start,Start,Iniciar\n");

    translations::Sheets sheets;
    sheets.out = out;
    sheets.languages = {{"pt", dir.path() / "pt.csv"}};
    std::ostringstream err;
    // The refusal of one output does not stop the other: `pt.json` is still written in the same
    // run.
    EXPECT_EQ(translations::Convert(sheets, err), 1) << "a refused output is a failure";
    EXPECT_NE(err.str().find("PT.txt: it is a link"), std::string::npos) << err.str();

    EXPECT_EQ(Read(outside / "victim.txt"), "precious");
    EXPECT_EQ(Read(outside / "other.txt"), "also precious");
    EXPECT_FALSE(fs::exists(outside / "missing.json"));
    // The link itself stays as it was, neither removed nor replaced by a real file.
    EXPECT_TRUE(fs::is_symlink(out / "PT.txt"));
    ASSERT_FALSE(fs::is_symlink(out / "pt.json"));
    // The exact bytes count here: two spaces of indent, a final line end, and no "Identifier" row.
    EXPECT_EQ(Read(out / "pt.json"), "{\n  \"label_start\": \"Iniciar\"\n}\n");

    // With the link gone the text file is written, its "Identifier" row kept.
    fs::remove(out / "PT.txt");
    // `pt.json` is still there from the first run, so this also covers converting over an earlier
    // output.
    EXPECT_EQ(translations::Convert(sheets, err), 0) << err.str();
    EXPECT_EQ(Read(out / "PT.txt"), "Identifier|Identifier|\nlabel_start|Iniciar|\n");
    EXPECT_EQ(Read(outside / "victim.txt"), "precious");
}

TEST(TranslationSheets, TheShippedTablesRoundTripThroughTheConverter) {
    // The game's own English table, written out as a sheet and read back, is unchanged.
    const fs::path strings = testing_support::SourceDir() / "assets" / "strings";
    const nlohmann::ordered_json en = nlohmann::ordered_json::parse(Read(strings / "en.json"));
    std::string csv = "Key,English\r\n";
    for (const auto& [key, value] : en.items()) {
        std::string text = value.get<std::string>(), quoted = "\"";
        // Quotes are doubled as the sheet format asks: say "hi" becomes "say ""hi""". The keys go
        // in bare, which holds as long as none contains a comma or a quote.
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        csv += key + "," + quoted + "\"\r\n";
    }
    std::vector<std::string> problems;
    const std::vector<SheetRow> rows = translations::ReadLanguageSheet(csv, "en", problems);
    EXPECT_TRUE(problems.empty());
    // `ordered_json` compares the order of keys as well as their texts. The reader removes line
    // breaks from cells, so a shipped text that contained one would fail here.
    EXPECT_EQ(nlohmann::ordered_json::parse(translations::TableFile(rows)), en);
}
