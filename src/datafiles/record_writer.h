#pragma once
// Appends records to a data file (the city table).
//
// Each record is written, and synced to the disk, by writeRecord itself,
// before it returns, under the file's lock (see WritableFile), so that the
// records of several copies of the program appending at once are each kept
// whole. Before the first record, a last line without its line end gets
// CR LF, and a DOS end-of-file mark (1A hex) at the end is removed, so that
// the new record is neither glued to the last one nor hidden behind the
// mark. Earlier records are never changed. A write that fails cuts the file
// back to its size before that record (and puts a removed mark back) and
// throws: the file is as it was.

#include <initializer_list>
#include <memory>
#include <string>

#include "file_system.h"
#include "record_format.h"

namespace beamheading {

class RecordWriter {
public:
    /// Appends to `file`; `name` names it in messages.
    RecordWriter(std::unique_ptr<WritableFile> file, std::string name);

    /// One record line; throws FatalError for a text that can't be stored,
    /// or when the line could not be written.
    void writeRecord(std::initializer_list<RecordField> fields);
    void close() { file_.reset(); }

    const std::string& fileName() const { return name_; }

private:
    void appendLine(const std::string& line);
    std::string removeEndMark();

    std::string name_;
    std::unique_ptr<WritableFile> file_;
    bool tailChecked_ = false;
};

}  // namespace beamheading
