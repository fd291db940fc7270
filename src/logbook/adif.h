#pragma once
// ADIF's ADI form, the log exchange of every logger (adif.org): an optional
// header ended by <EOH>, then records of fields <NAME:LENGTH[:TYPE]>DATA,
// each record ended by <EOR>; text between fields is a comment.
//
// Field names in any case. LENGTH counts bytes, as ADIF says; a UTF-8 log
// from a logger that counts characters instead is told apart field by
// field: where LENGTH bytes would end inside a character, or would not end
// where the next field or a blank begins while LENGTH characters do, the
// characters are meant. A record with a field of a malformed shape, or a
// length that runs past the record's end, is refused with its number and
// the field, and the rest of the log is read. The log is read a block at a
// time: memory does not grow with it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

/// The fields of one QSO that the program uses; empty when the record has none.
struct QsoRecord {
    long number = 0;  // the record's place in the file, from 1
    std::string call, band, frequency, dxcc, gridsquare, latitude, longitude, qslReceived, lotwQslReceived, mode, date;
    std::string submode, timeOn;
};

struct AdifFault {
    long record;
    std::string what;  // "the field <CALL:12> runs past the record's end"
};

/// How a log's text ends: inside a record (fields after the last <EOR>),
/// or inside a header that has no <EOH>.
struct AdifEnding {
    bool inRecord = false;
    bool inHeader = false;
    bool cutShort = false;  // its last field's length runs past the end: the text was cut
};

/// Reads ADI from `read` (a block at a time, 0 at the end), calling `take`
/// for each good record and `refuse` for each refused one.
AdifEnding readAdif(const std::function<std::size_t(char* into, std::size_t most)>& read,
              const std::function<void(const QsoRecord&)>& take, const std::function<void(const AdifFault&)>& refuse);

/// True when `text` holds a field of ADIF's shape ("<CALL:5>", "<EOR>",
/// "<EOH>"): what tells a log from a file that is none.
bool holdsAdifField(std::string_view text);

}  // namespace beamheading
