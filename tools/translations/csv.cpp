#include "tools/translations/csv.h"

namespace translations {

CsvResult CsvParse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CsvResult out;
    CsvRecord record;
    std::string field;
    bool quoted = false;      // inside a quoted field
    bool anyInRecord = false;  // the record has begun (so a final one without a line end counts)
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < n && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        anyInRecord = true;
        if (c == '"') {
            // A quote opens a quoted part anywhere in a field; spreadsheets only put it first.
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            record.push_back(std::move(field));
            field.clear();
            out.records.push_back(std::move(record));
            record.clear();
            anyInRecord = false;
        } else {
            field += c;
        }
    }
    if (quoted) out.unterminatedQuote = true;
    if (anyInRecord || quoted) {
        record.push_back(std::move(field));
        out.records.push_back(std::move(record));
    }
    return out;
}

}  // namespace translations
