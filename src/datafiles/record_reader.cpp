#include "record_reader.h"

#include "entry_values.h"
#include "fatal_error.h"

namespace beamheading {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;
constexpr int kEnd = -1;
constexpr int DOS_END_OF_FILE = 0x1A;

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// A short, printable excerpt of a field for a message.
std::string excerpt(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 40)) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    if (text.size() > 40) shown += "...";
    return shown;
}

}  // namespace

RecordReader::RecordReader(FileSystem& files, const DataFileName& file) {
    const auto spelling = findSpelling(files, file);
    if (spelling) file_ = files.openForReading(*spelling);
    if (!file_) {
        throw FatalError(std::string("cannot open ") + std::string(file.description) + " " +
                         std::string(file.readName) + ": there is no such file in the current folder");
    }
    name_ = *spelling;
    block_.resize(kBlockBytes);
}

int RecordReader::refill() {
    if (ended_) return kEnd;
    next_ = 0;
    filled_ = file_->read(block_.data(), block_.size());
    if (filled_ == 0) {
        ended_ = true;
        return kEnd;
    }
    return static_cast<unsigned char>(block_[0]);
}

void RecordReader::fail(const char* field, const std::string& problem) const {
    throw FatalError(name_ + ", line " + std::to_string(fieldLine_) + ", field " + std::to_string(fieldNumber_) +
                     " (" + field + "): " + problem);
}

void RecordReader::skipLayout(bool lineEndsToo) {
    for (int c = peek(); c != kEnd; c = peek()) {
        if (c == DOS_END_OF_FILE) {
            ended_ = true;  // nothing after the mark is part of the file
            next_ = filled_;
            return;
        }
        if (c == '\n' && lineEndsToo) {
            ++line_;
        } else if (!isBlank(c)) {
            return;
        }
        ++next_;
    }
}

bool RecordReader::atEnd() {
    skipLayout(true);
    fieldNumber_ = 0;
    recordLine_ = line_;
    return peek() == kEnd;
}

void RecordReader::readField(std::string& into, const char* field) {
    ++fieldNumber_;
    into.clear();
    skipLayout(true);
    fieldLine_ = line_;
    int c = peek();
    if (c == kEnd) {
        fieldLine_ = recordLine_;  // the record that is missing the field
        fail(field, "the file ends before this field");
    }

    if (c == '"') {
        ++next_;
        for (c = peek(); c != '"'; c = peek()) {
            if (c == kEnd || c == DOS_END_OF_FILE || c == '\n') {
                fail(field, "the text \"" + excerpt(into) + "\" has no closing quote on its line");
            }
            if (into.size() >= MAX_FIELD_BYTES) fail(field, "the field is longer than 65,536 bytes");
            into += static_cast<char>(c);
            ++next_;
        }
        ++next_;
        skipLayout(false);
        c = peek();
        if (c != ',' && c != '\n' && c != kEnd && c != DOS_END_OF_FILE) {
            fail(field, "there is more after the closing quote of \"" + excerpt(into) + "\"");
        }
    } else {
        // Unquoted: up to the next comma or line end, blanks trimmed.
        while (c != ',' && c != '\n' && c != kEnd && c != DOS_END_OF_FILE) {
            if (into.size() >= MAX_FIELD_BYTES) fail(field, "the field is longer than 65,536 bytes");
            into += static_cast<char>(c);
            ++next_;
            c = peek();
        }
        while (!into.empty() && isBlank(static_cast<unsigned char>(into.back()))) into.pop_back();
    }
    // One separator belongs to the field: a comma or a line end.
    if (c == ',') {
        ++next_;
    } else if (c == '\n') {
        ++next_;
        ++line_;
    }
}

void RecordReader::readText(std::string& into, const char* field) { readField(into, field); }

float RecordReader::readNumber(const char* field) {
    readField(scratch_, field);
    if (const auto number = parseDecimal(trimBlanks(scratch_))) return *number;
    fail(field, scratch_.empty() ? "the number is missing"
                                 : "\"" + excerpt(scratch_) + "\" is not a number the program can use");
}

void RecordReader::close() { file_.reset(); }

}  // namespace beamheading
