#include "record_writer.h"

#include "base/fatal_error.h"

namespace beamheading {

namespace {

bool isLayout(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == DOS_END_OF_FILE; }

}  // namespace

RecordWriter::RecordWriter(std::unique_ptr<WritableFile> file, std::string name)
    : name_(std::move(name)), file_(std::move(file)) {}

void RecordWriter::writeRecord(std::initializer_list<RecordField> fields) {
    if (!file_) throw FatalError("internal error: " + name_ + " written after it was closed");
    const std::string line = formatRecordLine(fields);
    const HeldLock lock(*file_);
    appendLine(line);
}

// A DOS end-of-file mark ends the table for every reader, so the mark (and
// the layout after it) is cut off; any other text after a mark is a table
// this program can't safely add to, and it says so rather than hide the new
// cities behind the mark. Gives the bytes cut off.
std::string RecordWriter::removeEndMark() {
    const std::uint64_t size = file_->size();
    constexpr std::size_t CHUNK_BYTES = 1 << 16;
    std::string chunk(CHUNK_BYTES, '\0');
    std::uint64_t mark = size;
    std::uint64_t line = 1;
    for (std::uint64_t at = 0; at < size && mark == size;) {
        const std::size_t got = file_->readAt(at, chunk.data(), CHUNK_BYTES);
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
    if (mark == size) return "";
    std::string tail(static_cast<std::size_t>(size - mark), '\0');
    tail.resize(file_->readAt(mark, tail.data(), tail.size()));
    for (const char c : tail) {
        if (!isLayout(c)) {
            throw FatalError(name_ + ", line " + std::to_string(line) +
                             ": there is text after the DOS end-of-file mark (1A hex); no city "
                             "was added, so that none is hidden behind the mark");
        }
    }
    file_->truncate(mark);
    return tail;
}

void RecordWriter::appendLine(const std::string& line) {
    std::string removedTail;
    if (!tailChecked_) {
        removedTail = removeEndMark();
        tailChecked_ = true;
    }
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
        // Under the lock nobody else has written since `before`: what lies
        // past it is this record's own.
        std::string outcome = name_ + " could not be cut back to its size before: check its last line";
        try {
            file_->truncate(before);
            outcome = name_ + " holds every city it held, but its DOS end-of-file mark (1A hex) is gone";
            if (!removedTail.empty()) {
                file_->append(removedTail);
                tailChecked_ = false;
            }
            outcome = name_ + " is as it was";
            file_->sync();
        } catch (const FatalError&) {
            // `outcome` says what the file holds.
        }
        throw FatalError(std::string(failure.what()) + "; the city was NOT stored, " + outcome);
    }
}

}  // namespace beamheading
