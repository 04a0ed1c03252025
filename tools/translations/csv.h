#pragma once
// CSV as spreadsheets export it: fields separated by commas, a field in double quotes may
// hold commas, line breaks and doubled quotes (""), records end in LF or CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace translations {

using CsvRecord = std::vector<std::string>;

struct CsvResult {
    std::vector<CsvRecord> records;
    bool unterminatedQuote = false;  // the text ended inside a quoted field (kept as read)
};

// A leading UTF-8 byte-order mark is skipped. A blank line is a record of one empty field.
CsvResult CsvParse(std::string_view text);

}  // namespace translations
