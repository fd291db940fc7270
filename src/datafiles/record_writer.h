#pragma once
// Writes records to a data file, in one of two modes.
//
// Append (the city table): the file is created if missing. Each record is
// written, and synced to the disk, by writeRecord itself, before it returns.
// Before the first record, a last line without its line end gets CR LF, and
// a DOS end-of-file mark (1A hex) at the end is removed, so that the new
// record is neither glued to the last one nor hidden behind the mark.
// Earlier records are never changed. A write that fails cuts the file back
// to its size before that record and throws: the table is as it was.
//
// Write anew (the station file): the records are gathered and close() puts
// them in place in one step: a temporary file beside the old one, written
// and synced, renamed over it (under its spelling), the folder synced. At
// every moment the file holds the old records or the new ones, whole.

#include <initializer_list>
#include <memory>
#include <string>

#include "data_file_names.h"
#include "file_system.h"
#include "record_format.h"

namespace beamheading {

class RecordWriter {
public:
    enum class Mode { Append, WriteAnew };

    RecordWriter(FileSystem& files, const DataFileName& file, Mode mode);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    /// One record line; throws FatalError for a text that can't be stored.
    void writeRecord(std::initializer_list<RecordField> fields);
    /// Puts what was written in place; needed in write-anew mode.
    void close();

    const std::string& fileName() const { return name_; }

private:
    void appendLine(const std::string& line);
    void prepareTail();
    void replaceWhole();

    FileSystem& files_;
    Mode mode_;
    std::string name_;
    std::unique_ptr<WritableFile> file_;  // append mode
    bool tailChecked_ = false;
    std::string pending_;  // write-anew mode
    bool closed_ = false;
};

/// The name of the temporary file that a write-anew of `name` goes through.
std::string temporaryNameFor(const std::string& name);

}  // namespace beamheading
