#include "record_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "record_format.h"

namespace beamheading {

namespace {

constexpr std::size_t BLOCK_BYTES = 1 << 16;
constexpr int END = -1;

// Blanks around fields, and the CR of a CR LF line end.
bool isLayoutBlank(int c) { return c == '\r' || isBlank(static_cast<char>(c)); }

// The first '"', line end or 1A mark in [begin, end), or end: eight bytes
// at a time, a byte equal to one of the three showing as a zero byte of the
// word XORed with that byte repeated. The lowest flagged byte of such a
// test is always a true one (a false flag can only stand above a true one),
// so its position is the answer.
const char* findQuoteOrLineEnd(const char* begin, const char* end) {
    static_assert(std::endian::native == std::endian::little, "the byte order of the word scan");
    constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto zeroBytes = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
    const char* at = begin;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t found = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\n')) |
                                    zeroBytes(word ^ (ones * DOS_END_OF_FILE));
        if (found != 0) return at + std::countr_zero(found) / 8;
    }
    while (at != end && *at != '"' && *at != '\n' && *at != DOS_END_OF_FILE) ++at;
    return at;
}

// A short, printable excerpt of a field for a message.
std::string excerpt(const std::string& text) {
    std::string shown = printableText(std::string_view(text).substr(0, 40));
    if (text.size() > 40) shown += "...";
    return shown;
}

}  // namespace

RecordReader::RecordReader(std::unique_ptr<ReadableFile> file, std::string name)
    : name_(std::move(name)), file_(std::move(file)) {
    block_.resize(BLOCK_BYTES);
}

int RecordReader::refill() {
    if (ended_) return END;
    next_ = 0;
    filled_ = file_->read(block_.data(), block_.size());
    if (filled_ == 0) {
        ended_ = true;
        return END;
    }
    return static_cast<unsigned char>(block_[0]);
}

void RecordReader::fail(const char* field, const std::string& problem) const {
    throw FatalError(name_ + ", line " + std::to_string(fieldLine_) + ", field " + std::to_string(fieldNumber_) + " (" +
                     field + "): " + problem);
}

void RecordReader::skipLayout(bool lineEndsToo) {
    for (int c = peek(); c != END; c = peek()) {
        if (c == DOS_END_OF_FILE) {
            ended_ = true;  // nothing after the mark is part of the file
            next_ = filled_;
            return;
        }
        if (c == '\n' && lineEndsToo) {
            ++line_;
        } else if (!isLayoutBlank(c)) {
            return;
        }
        ++next_;
    }
}

bool RecordReader::atEnd() {
    skipLayout(true);
    fieldNumber_ = 0;
    recordLine_ = line_;
    return peek() == END;
}

template <typename Stop>
int RecordReader::takeUntil(std::string& into, const char* field, Stop stop) {
    // Whole runs of the block at a time: one append per field as a rule.
    for (;;) {
        const char* begin = block_.data() + next_;
        const char* end = block_.data() + filled_;
        const char* at = begin;
        while (at != end && !stop(static_cast<unsigned char>(*at))) ++at;
        const auto run = static_cast<std::size_t>(at - begin);
        if (into.size() + run > MAX_FIELD_BYTES) fail(field, "the field is longer than 65,536 bytes");
        into.append(begin, run);
        next_ += run;
        if (at != end) return static_cast<unsigned char>(*at);
        if (refill() == END) return END;
    }
}

void RecordReader::readField(std::string& into, const char* field) {
    ++fieldNumber_;
    into.clear();
    skipLayout(true);
    fieldLine_ = line_;
    int c = peek();
    if (c == END) {
        fieldLine_ = recordLine_;  // the record that is missing the field
        fail(field, "the file ends before this field");
    }

    if (c == '"') {
        ++next_;
        c = takeUntil(into, field, [](unsigned char b) { return b == '"' || b == '\n' || b == DOS_END_OF_FILE; });
        if (c != '"') fail(field, "the text \"" + excerpt(into) + "\" has no closing quote on its line");
        ++next_;
        skipLayout(false);
        c = peek();
        if (c != ',' && c != '\n' && c != END && c != DOS_END_OF_FILE) {
            fail(field, "there is more after the closing quote of \"" + excerpt(into) + "\"");
        }
    } else {
        // Unquoted: up to the next comma or line end, blanks trimmed.
        c = takeUntil(into, field, [](unsigned char b) { return b == ',' || b == '\n' || b == DOS_END_OF_FILE; });
        while (!into.empty() && isLayoutBlank(static_cast<unsigned char>(into.back()))) into.pop_back();
    }
    // One separator belongs to the field: a comma or a line end.
    if (c == ',') {
        ++next_;
    } else if (c == '\n') {
        ++next_;
        ++line_;
    }
}

// The fast paths take a field in the form this program writes it, when it
// lies whole in the block: a quoted text followed by its comma, a number
// followed by its comma or line end. Anything else takes the general path,
// which gives the same values.
bool RecordReader::takeQuotedText(std::string& into) {
    if (next_ >= filled_ || block_[next_] != '"') return false;
    const char* const begin = block_.data() + next_ + 1;
    const char* const end = block_.data() + filled_;
    const char* at = findQuoteOrLineEnd(begin, end);
    if (end - at < 2 || *at != '"' || at[1] != ',' || static_cast<std::size_t>(at - begin) > MAX_FIELD_BYTES) {
        return false;
    }
    into.clear();  // keeps the storage of the record before
    into.append(begin, static_cast<std::size_t>(at - begin));
    next_ = static_cast<std::size_t>(at + 2 - block_.data());
    ++fieldNumber_;
    return true;
}

bool RecordReader::takePlainNumber(float& value) {
    // One pass over the plain form ("-12.05"): the digits as a whole number
    // and the count of decimals. A whole number up to 2^24 and a power of ten
    // up to 10^10 are both exact in single precision, so the one division is
    // correctly rounded: the value std::from_chars gives. Any other form, and
    // any fault, goes the general way.
    const char* const begin = block_.data() + next_;
    const char* const end = block_.data() + filled_;
    const char* at = begin;
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    // Nine digits at most fit a 32-bit whole number; more go the general way.
    const char* const digitsEnd = at + std::min<std::ptrdiff_t>(end - at, 10);
    std::uint32_t mantissa = 0;
    const char* const wholeStart = at;
    while (at != digitsEnd && static_cast<unsigned char>(*at - '0') < 10) mantissa = mantissa * 10 + (*at++ - '0');
    int digits = static_cast<int>(at - wholeStart), decimals = 0;
    if (at != digitsEnd && *at == '.') {
        const char* const fractionStart = ++at;
        while (at != digitsEnd && static_cast<unsigned char>(*at - '0') < 10) mantissa = mantissa * 10 + (*at++ - '0');
        decimals = static_cast<int>(at - fractionStart);
        digits += decimals;
    }
    if (digits == 0 || digits > 9 || mantissa > (1u << 24) || at == end) return false;
    std::size_t separator = 1;
    if (*at == '\r') {
        if (end - at < 2 || at[1] != '\n') return false;
        separator = 2;
    } else if (*at != ',' && *at != '\n') {
        return false;
    }
    static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const float magnitude = static_cast<float>(mantissa) / powersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    if (*at != ',') ++line_;
    next_ = static_cast<std::size_t>(at - block_.data()) + separator;
    ++fieldNumber_;
    return true;
}

void RecordReader::readText(std::string& into, const char* field) {
    if (!takeQuotedText(into)) readField(into, field);
}

float RecordReader::readNumber(const char* field) {
    float value = 0;
    if (takePlainNumber(value)) return value;
    readField(scratch_, field);
    if (const auto number = parseDecimal(trimBlanks(scratch_))) return *number;
    fail(field, scratch_.empty() ? "the number is missing"
                                 : "\"" + excerpt(scratch_) + "\" is not a number the program can use");
}

void RecordReader::close() { file_.reset(); }

}  // namespace beamheading
