#pragma once
// A QSO appended to an ADIF log: years of an operator's work, so the log's
// bytes are never rewritten. Under the file's lock (another copy of the
// program, or any writer that takes the same lock, waits), the log is read
// once: a file that is not ADIF is refused, a duplicate of an earlier QSO
// is said and not written unless asked, a last record without its <EOR>
// gets one (kept, and said). Then the record goes after the last byte in
// one write, and is on the disk (fsync) before the QSO counts as logged. A
// write that fails cuts the file back to its old length: nothing half
// written stays.
//
// Text fields are written with their length in bytes; ADIF keeps a String
// field in ASCII, and a text with other characters is written in UTF-8 with
// its byte length, as common loggers write it. A control character is
// refused.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "adif.h"
#include "adif_modes.h"
#include "country/call_areas.h"
#include "country/country_file.h"
#include "datafiles/file_system.h"

namespace beamheading {

struct NewQso {
    std::string call;
    std::int64_t moment = 0;  // its time, UTC seconds since 1970
    std::string band;         // "20m"; empty when not known
    std::optional<double> kilohertz;
    AdifMode mode;
    std::string rstSent, rstReceived;
    std::string stationCall, myGridsquare;  // empty: not written
    std::optional<long> dxcc;
    int cqZone = 0, ituZone = 0;  // 0: not known
    std::string comment;
    std::optional<std::size_t> entity;  // its entity's place in the country file, not written
};

/// What the operator says of a QSO; the rest is found (newQsoOf).
struct QsoAsked {
    std::string call;
    std::int64_t moment = 0;
    std::optional<double> kilohertz;
    std::string band;  // "20m"; with a frequency, its band
    AdifMode mode;
    std::string sent, received;  // empty: the mode's usual report
    std::string comment;
};

/// What a QSO is found from: the country file, the call areas, the DXCC
/// numbers of the country file's entities (by place), the station.
struct QsoFacts {
    const CountryFile& country;
    const CallAreas* areas = nullptr;
    const std::unordered_map<std::size_t, long>* numbers = nullptr;
    std::string stationCall, myGridsquare;
};

/// The QSO to log: the call's entity and zones found as call finds them
/// (its call area's where it gives them, on the QSO's day), its DXCC
/// number, the band of its frequency, the usual reports where none given.
NewQso newQsoOf(const QsoAsked& asked, const QsoFacts& facts);

/// A signal report as loggers write it ("599", "59+20", "-10", "O"), in
/// upper case, blanks around it aside; nothing for one of more than 10
/// characters or of any but printable ASCII. An empty one is empty.
std::optional<std::string> qsoReport(std::string_view typed);

/// What a text field may hold; the text (naming `field`) of why not, or
/// nothing when it may.
std::optional<std::string> wrongQsoText(std::string_view field, std::string_view text);

/// The header a new log begins with.
std::string adifHeaderText(std::string_view programVersion, std::int64_t now);

/// The record of `qso`, ended by <EOR> and a line end. Throws FatalError
/// for a field wrongQsoText refuses.
std::string adifRecordText(const NewQso& qso);

struct Logging {
    bool written = false;
    std::string dupe;           // not written: why it repeats a QSO of the log (record N)
    bool header = false;        // the file was empty: the header written first
    bool endedARecord = false;  // the log's last record had no <EOR>: one was written before this QSO
    long record = 0;            // the QSO's place in the log, from 1
};

/// Appends `qso` to `file` (named `name` in messages). A duplicate (the
/// same call on the same band and mode within 10 minutes of the QSO's time,
/// or in the same mode group on the same UTC day) is written only with
/// `dupeOk`. Throws FatalError when the file is no log, is
/// held locked for more than a few seconds, or can't be written (the file
/// then as it was).
Logging appendQso(WritableFile& file, const std::string& name, const NewQso& qso, std::string_view programVersion,
                  std::int64_t now, bool dupeOk);

}  // namespace beamheading
