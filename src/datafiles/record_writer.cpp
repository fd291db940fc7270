#include "record_writer.h"

#include "fatal_error.h"

namespace beamheading {

namespace {

constexpr char DOS_END_OF_FILE = '\x1A';

bool isLayout(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == DOS_END_OF_FILE; }

}  // namespace

std::string temporaryNameFor(const std::string& name) { return name + ".new"; }

RecordWriter::RecordWriter(FileSystem& files, const DataFileName& file, Mode mode)
    : files_(files), mode_(mode) {
    const auto existing = findSpelling(files, file);
    name_ = existing ? *existing : std::string(file.newName);
    if (mode_ == Mode::Append) {
        file_ = files_.openForWriting(name_, false);
        if (!existing) {
            file_->sync();
            files_.syncFolder();
        }
    }
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::writeRecord(std::initializer_list<RecordField> fields) {
    if (closed_) throw FatalError("internal error: " + name_ + " written after it was closed");
    const std::string line = formatRecordLine(fields);
    if (mode_ == Mode::WriteAnew) {
        pending_ += line;
    } else {
        appendLine(line);
    }
}

// Makes the end of the table ready for a new line. A DOS end-of-file mark
// ends the table for every reader, so the mark (and the layout after it) is
// removed; any other text after a mark is a table this program can't safely
// add to, and it says so rather than hide the new cities behind the mark.
void RecordWriter::prepareTail() {
    const std::uint64_t size = file_->size();
    constexpr std::size_t chunkBytes = 1 << 16;
    std::string chunk(chunkBytes, '\0');
    std::uint64_t mark = size;
    std::uint64_t line = 1;
    for (std::uint64_t at = 0; at < size && mark == size;) {
        const std::size_t got = file_->readAt(at, chunk.data(), chunkBytes);
        if (got == 0) break;
        for (std::size_t i = 0; i < got; ++i) {
            if (chunk[i] == DOS_END_OF_FILE) {
                mark = at + i;
                break;
            }
            if (chunk[i] == '\n') ++line;
        }
        at += got;
    }
    if (mark < size) {
        for (std::uint64_t at = mark; at < size;) {
            const std::size_t got = file_->readAt(at, chunk.data(), chunkBytes);
            if (got == 0) break;
            for (std::size_t i = 0; i < got; ++i) {
                if (!isLayout(chunk[i])) {
                    throw FatalError(name_ + ", line " + std::to_string(line) +
                                     ": there is text after the DOS end-of-file mark (1A hex); no city "
                                     "was added, so that none is hidden behind the mark");
                }
            }
            at += got;
        }
        file_->truncate(mark);
        file_->sync();
    }
    tailChecked_ = true;
}

void RecordWriter::appendLine(const std::string& line) {
    if (!tailChecked_) prepareTail();
    const std::uint64_t before = file_->size();
    std::string bytes;
    if (before > 0) {
        char last = '\n';
        file_->readAt(before - 1, &last, 1);
        if (last != '\n') bytes = "\r\n";
    }
    bytes += line;
    try {
        file_->append(bytes);
        file_->sync();
    } catch (const FatalError& failure) {
        std::string outcome = "the table is as it was";
        try {
            file_->truncate(before);
            file_->sync();
        } catch (const FatalError&) {
            outcome = "and it could not be cut back to its size before: check its last line";
        }
        throw FatalError(std::string(failure.what()) + "; the city was NOT stored, " + outcome);
    }
}

void RecordWriter::replaceWhole() {
    const std::string temporary = temporaryNameFor(name_);
    bool renamed = false;
    try {
        auto file = files_.openForWriting(temporary, true);
        file->append(pending_);
        file->sync();
        file.reset();
        files_.rename(temporary, name_);
        renamed = true;
        files_.syncFolder();
    } catch (const FatalError& failure) {
        if (renamed) {
            throw FatalError(std::string(failure.what()) + "; the new " + name_ +
                             " is in place but may not survive a power failure");
        }
        try {
            files_.remove(temporary);
        } catch (const FatalError&) {
            // The temporary file is never read as data, and the next write replaces it.
        }
        throw FatalError(std::string(failure.what()) + "; " + name_ + " was NOT written and is as it was");
    }
}

void RecordWriter::close() {
    if (closed_) return;
    closed_ = true;
    if (mode_ == Mode::WriteAnew) replaceWhole();
    file_.reset();
}

}  // namespace beamheading
