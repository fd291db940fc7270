#pragma once
// A reader of RFC 4180 comma-separated values for the tests: records end
// in CRLF, a field in double quotes may hold commas, quotes (doubled) and
// line ends. Anything else off the form fails the test.

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace beamheading::testing {

using CsvRecord = std::vector<std::string>;

inline std::vector<CsvRecord> readCsv(const std::string& text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            ++i;
        } else {
            EXPECT_TRUE(c != '"' && c != '\n' && c != '\r') << "a bare quote or line end at byte " << i;
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty() && !quoted) << "the last record has no CRLF";
    return records;
}

}  // namespace beamheading::testing
