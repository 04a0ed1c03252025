/*
 * Converts each sheet in three steps: bytes are read whole, parsed into records and filtered into
 * key and text rows, then rendered as strings and written into the output folder. Readers and
 * renderers touch no files; Convert does the file work and joins them. Bad rows don't stop a run:
 * the readers add them to a problem list, which Convert prints and turns into a failing exit
 * status. The renderers check nothing themselves and rely on the readers having dropped bad keys
 * and line breaks.
 */
#include "tools/translations/sheet.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/paths.h"
#include "tools/translations/csv.h"

namespace translations {

namespace fs = std::filesystem;

// Language ids become file names and keys are pasted between quotes by KeyFile, so dots, slashes,
// quotes and spaces must all fail here. Capitals fail too, as do names over 128 characters.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > 128) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

namespace {

// The sheet's column-title row: kept in the translators' text file, never a table entry.
constexpr std::string_view kIdentifier = "Identifier";

// Also true for a record with no fields at all, since all_of holds on an empty range.
bool BlankRecord(const CsvRecord& r) {
    return std::all_of(r.begin(), r.end(), [](const std::string& f) { return f.empty(); });
}

// Breaks are removed without a space in their place: "one", a newline and "two" become "onetwo".
// TextFile and KeyFile need this to keep each row on one line.
std::string WithoutLineBreaks(std::string s) {
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

// Takes the zero-based index and counts the header, so the first row after it, index 1, is
// reported as "record 2".
std::string Line(std::size_t record) { return "record " + std::to_string(record + 1) + ": "; }

// An unclosed quote is reported, but the records parsed up to then are still used. The explicit
// move is needed because returning a member of a local would otherwise copy it.
std::vector<CsvRecord> Records(std::string_view csv, std::vector<std::string>& problems) {
    CsvResult parsed = CsvParse(csv);
    if (parsed.unterminatedQuote) problems.push_back("the sheet ends inside a quoted field");
    return std::move(parsed.records);
}

}  // namespace

std::vector<SheetRow> ReadKeySheet(std::string_view csv, std::vector<std::string>& problems) {
    const std::vector<CsvRecord> records = Records(csv, problems);
    std::vector<SheetRow> rows;
    for (std::size_t i = 1; i < records.size(); ++i) {  // the first record is the header
        const CsvRecord& r = records[i];
        if (BlankRecord(r) || r.size() < 2) continue;
        const std::string& key = r[0];
        // Tested before ValidKey, which would refuse the "#" and report the row as a problem.
        if (key.find("#REF!") != std::string::npos) continue;
        if (!ValidKey(key)) {
            problems.push_back(Line(i) + "key '" + key + "' is not made of a-z, 0-9 and _; left out");
            continue;
        }
        rows.push_back({key, WithoutLineBreaks(r[1])});
    }
    return rows;
}

std::vector<SheetRow> ReadLanguageSheet(std::string_view csv, std::string_view id,
                                        std::vector<std::string>& problems) {
    // For "pt" the column is 2, so a record needs three fields; one with only key and English text
    // is skipped.
    const std::size_t column = id == "en" ? 1 : 2;
    const std::vector<CsvRecord> records = Records(csv, problems);
    std::vector<SheetRow> rows;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const CsvRecord& r = records[i];
        if (BlankRecord(r) || r.size() <= column) continue;
        // Unlike in the key sheet, the key is stripped before it is checked, so a stray line break
        // in its cell doesn't cost the row.
        const std::string key = WithoutLineBreaks(r[0]);
        const std::string text = WithoutLineBreaks(r[column]);
        // A row not translated yet has an empty text and is passed over without failing the run.
        if (key.empty() || text.empty() || key.find("#REF!") != std::string::npos) continue;
        if (!ValidKey(key) && key != kIdentifier) {
            problems.push_back(Line(i) + "key '" + key + "' is not made of a-z, 0-9 and _; left out");
            continue;
        }
        rows.push_back({key, text});
    }
    return rows;
}

// A repeated key keeps its first position but takes the last text, while TextFile lists both rows.
// Starting from an explicit object makes an empty sheet give "{}" instead of "null".
std::string TableFile(const std::vector<SheetRow>& rows) {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const SheetRow& row : rows)
        if (row.key != kIdentifier) table[row.key] = row.text;
    // Texts that are not valid UTF-8 are mended rather than refused: the sheet is the source.
    return table.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string TextFile(const std::vector<SheetRow>& rows) {
    std::string out;
    for (const SheetRow& row : rows) out += row.key + "|" + row.text + "|\n";
    return out;
}

// Key "start" with text "Go" gives: string_start = _s("start") // Go. The text ends up in a
// trailing comment, so a line break left in it would spill into the next line as code.
std::string KeyFile(const std::vector<SheetRow>& keys) {
    std::string out = "/// String Macros\n";
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        out += "string_" + it->key + " = _s(\"" + it->key + "\") // " + it->text + "\n";
    return out;
}

namespace {

// Binary mode hands the parser the bytes unchanged. An empty file counts as read, with empty text;
// false means it couldn't be opened or the stream went bad.
bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

// Writes `name` (a plain file name) inside `dir`. A link standing at the name is refused:
// the folder's outputs are the tool's own files. The write itself never opens a planted
// file or follows a link (WriteFileAtomic).
bool WriteInside(const fs::path& dir, const std::string& name, const std::string& text, std::ostream& err) {
    const fs::path target = dir / name;
    std::error_code ec;
    // symlink_status looks at the name itself and not at what it points to, so a dangling link is
    // caught as well. A name that doesn't exist yet passes.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        err << "refused to write " << target.string() << ": it is a link\n";
        return false;
    }
    const std::string why = engine::WriteFileAtomic(target, text);
    if (!why.empty()) {
        err << "cannot write " << target.string() << ": " << why << "\n";
        return false;
    }
    return true;
}

// The cast to unsigned char matters because toupper is undefined for negative values. Digits and
// underscores stay: "pt_br" becomes "PT_BR".
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int Convert(const Sheets& sheets, std::ostream& err) {
    bool ok = true;
    std::error_code ec;
    if (sheets.out.empty()) {
        err << "no output folder given\n";
        return 1;
    }
    // The error code isn't examined here, as the is_directory test below decides whether the
    // folder can be used, whether new or already there.
    fs::create_directories(sheets.out, ec);
    if (!fs::is_directory(sheets.out, ec)) {
        err << "cannot use the output folder " << sheets.out.string() << "\n";
        return 1;
    }
    // A problem in a sheet fails the run: the rows it names are missing from the outputs.
    auto report = [&](const std::string& sheet, const std::vector<std::string>& problems) {
        for (const std::string& p : problems) err << sheet << ": " << p << "\n";
        if (!problems.empty()) ok = false;
    };

    if (!sheets.keySheet.empty()) {
        std::string csv;
        if (!ReadFile(sheets.keySheet, csv)) {
            err << "cannot read " << sheets.keySheet.string() << "\n";
            ok = false;
        } else {
            std::vector<std::string> problems;
            const std::vector<SheetRow> keys = ReadKeySheet(csv, problems);
            report(sheets.keySheet.string(), problems);
            err << sheets.keySheet.string() << ": " << keys.size() << " keys\n";
            // The write stands left of && so that it runs even when ok is already false; swapped,
            // one earlier problem would suppress the later outputs. With no usable keys, keys.txt
            // is left as it was.
            if (!keys.empty()) ok = WriteInside(sheets.out, "keys.txt", KeyFile(keys), err) && ok;
        }
    }

    for (const auto& [id, path] : sheets.languages) {
        // Must come before the id is used in a path below. A bad id skips only its own sheet.
        if (!ValidKey(id)) {
            err << "language id '" << id << "' is not made of a-z, 0-9 and _; skipped\n";
            ok = false;
            continue;
        }
        std::string csv;
        if (!ReadFile(path, csv)) {
            err << "cannot read " << path.string() << "\n";
            ok = false;
            continue;
        }
        std::vector<std::string> problems;
        const std::vector<SheetRow> rows = ReadLanguageSheet(csv, id, problems);
        report(path.string(), problems);
        err << "Saving translation to: " << (sheets.out / (Upper(id) + ".txt")).string() << "\n";
        ok = WriteInside(sheets.out, Upper(id) + ".txt", TextFile(rows), err) && ok;
        ok = WriteInside(sheets.out, id + ".json", TableFile(rows), err) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace translations
