#pragma once
// Reads the records of a data file back, field by field, as a stream.
//
// Commas and line ends both separate fields, so a record is its fixed number
// of fields in a row, on one line as this program writes it or spread over
// lines as some other tools write them. The reader takes what other tools
// write: LF or CR LF line ends, no final line end, blank lines between
// records, blanks around fields, a DOS end-of-file mark (1A hex), which ends
// the file, text fields without quotes (read to the next comma or line end,
// blanks trimmed), numbers with or without a zero before the point and with
// or without an exponent. A quoted text ends at its closing quote and never
// spans a line end. Reading does not depend on the locale.
//
// The file is read in blocks, one record at a time: memory does not grow
// with its size. A field of more than MAX_FIELD_BYTES is refused.
//
// Every failure throws FatalError naming the file, the line and the field:
// a missing file, a field past the end of the file, a quote that is never
// closed, a number field that holds no finite single-precision number.

#include <memory>
#include <string>

#include "file_system.h"

namespace beamheading {

inline constexpr std::size_t MAX_FIELD_BYTES = 1 << 16;

class RecordReader {
public:
    /// Reads records from `file`; `name` names it in messages.
    RecordReader(std::unique_ptr<ReadableFile> file, std::string name);

    /// True when no further record can be read: nothing but blanks and
    /// line ends remain before the end of the file (or its 1A mark).
    bool atEnd();
    /// The next field as a text. `field` names it in messages.
    void readText(std::string& into, const char* field);
    /// The next field as a number.
    float readNumber(const char* field);
    void close();

    const std::string& fileName() const { return name_; }

private:
    int peek() {
        if (next_ < filled_) return static_cast<unsigned char>(block_[next_]);
        return refill();
    }
    int refill();
    void skipLayout(bool lineEndsToo);
    void readField(std::string& into, const char* field);
    bool takeQuotedText(std::string& into);
    bool takePlainNumber(float& value);
    /// Appends bytes to `into` up to the first for which stop(byte) is true,
    /// and gives that byte (not taken), or END at the end of the file.
    template <typename Stop>
    int takeUntil(std::string& into, const char* field, Stop stop);
    [[noreturn]] void fail(const char* field, const std::string& problem) const;

    std::string name_;
    std::unique_ptr<ReadableFile> file_;
    std::string block_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool ended_ = false;
    long line_ = 1;
    long fieldLine_ = 1;   // where the field being read began
    long recordLine_ = 1;  // where the record being read began
    int fieldNumber_ = 0;
    std::string scratch_;
};

}  // namespace beamheading
