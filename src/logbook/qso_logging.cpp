/*
 * Turns what an operator says of a contact into an ADIF record and adds it to the end of a log.
 * newQsoOf fills in band, entity, zones and reports; adifRecordText checks the texts and writes
 * the fields; appendQso reads the log under a lock, refuses or mends its end, and appends. During
 * that reading each earlier record goes through repeatOf, and the repeat nearest in time decides
 * whether anything is written. Failures leave as FatalError, while a duplicate comes back as a
 * Logging whose `written` is false.
 */
#include "qso_logging.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "log_summary.h"
#include "numbers/number_text.h"
#include "sun/calendar.h"

namespace beamheading {

namespace {

// A QSO this close in time, on the same band and mode, is the same one.
constexpr std::int64_t REPEAT_SECONDS = 10 * 60;
// A file with no ADIF field this far in is no log.
constexpr std::size_t LOOK_FOR_A_FIELD_BYTES = 64 * 1024;
constexpr std::size_t READ_BYTES = 64 * 1024;

// The length is in bytes and tells a reader where the value ends, so a '<' inside a value does no
// harm. The blank after it lies outside the length. "CALL" with "K1ABC" gives "<CALL:5>K1ABC "; an
// empty value leaves the field out altogether.
void appendField(std::string& record, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    record.append(1, '<').append(name).append(1, ':').append(std::to_string(value.size())).append(1, '>');
    record.append(value).append(1, ' ');
}

// Pads with zeros to at least `width`; a longer number is not cut. 24 bytes hold any 64-bit long
// with its sign.
std::string digits(long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

// ADIF's forms of a moment's date and time: "20270104", "123400".
std::string adifDateOf(std::int64_t moment) {
    const CivilDate date = civilDateOf(moment);
    return digits(static_cast<long>(date.year), 4) + digits(date.month, 2) + digits(date.day, 2);
}

std::string adifTimeOf(std::int64_t moment) {
    // Seconds since UTC midnight: 45240 gives 45240 / 3600 = 12, 754 % 60 = 34 and 0, so "123400".
    const auto second = static_cast<long>(moment - midnightOf(moment));
    return digits(second / 3600, 2) + digits(second / 60 % 60, 2) + digits(second % 60, 2);
}

// "20270104" and "1234" (or "123456"): a moment; nothing for a date that
// is none.
std::optional<std::int64_t> momentOf(std::string_view date, std::string_view time) {
    date = trimBlanks(date);
    time = trimBlanks(time);
    int year = 0, month = 0, day = 0;
    const auto number = [](std::string_view text, int& into) {
        // The number counts only when from_chars reaches the end of the text, so "1a" is refused
        // rather than read as 1.
        return std::from_chars(text.data(), text.data() + text.size(), into).ptr == text.data() + text.size();
    };
    if (date.size() != 8 || !number(date.substr(0, 4), year) || !number(date.substr(4, 2), month) ||
        !number(date.substr(6, 2), day) || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    std::int64_t moment = daysFromCivil(year, month, day) * 86400;
    int hours = 0, minutes = 0, seconds = 0;
    // A time of another length, or one that doesn't parse, adds nothing: the result is the date's
    // midnight, still good enough for comparing days. "1234" adds 45240 seconds.
    if ((time.size() == 4 || time.size() == 6) && number(time.substr(0, 2), hours) &&
        number(time.substr(2, 2), minutes) && (time.size() == 4 || number(time.substr(4, 2), seconds))) {
        moment += hours * 3600 + minutes * 60 + seconds;
    }
    return moment;
}

// How `qso` repeats `earlier`: the same call on the same band and mode
// within 10 minutes of the QSO's time, or the same call, band and mode
// group on the same UTC day ("worked 4 minutes earlier on 20m CW"), and
// how far apart they are; nothing when it doesn't.
struct Repeat {
    // Lacks the record's number, which appendQso adds.
    std::string said;
    // Never negative; appendQso compares it to keep the nearest repeat.
    std::int64_t secondsApart;
};
std::optional<Repeat> repeatOf(const NewQso& qso, const QsoRecord& earlier) {
    // Without a band the new QSO can't be compared, so it repeats nothing.
    if (!sameIgnoringCase(trimBlanks(earlier.call), qso.call) || qso.band.empty()) return std::nullopt;
    const Band* band = bandOfQso(earlier);
    if (band == nullptr || !sameIgnoringCase(band->name, qso.band)) return std::nullopt;
    const std::optional<std::int64_t> when = momentOf(earlier.date, earlier.timeOn);
    if (!when) return std::nullopt;
    // A record without a time stands at midnight, so its distance in minutes means nothing: only
    // the same-day rule may match it.
    const bool timed = !trimBlanks(earlier.timeOn).empty();
    const std::optional<AdifMode> mode = adifModeNamed(earlier.mode);
    // Negative when the logged QSO came first. It can be positive too, as a QSO may be entered
    // after later ones.
    const std::int64_t apart = *when - qso.moment;
    const bool sameMode = mode && sameIgnoringCase(mode->mode, qso.mode.mode);
    // Needed beside the same-day rule for QSOs on both sides of midnight: 23:55 and 00:03 are 8
    // minutes apart but on different days.
    const bool near = timed && std::llabs(apart) <= REPEAT_SECONDS && sameMode;
    const std::optional<ModeGroup> group = adifModeGroup(earlier.mode);
    // `group &&` matters: two empty optionals compare equal, so without it two modes of no known
    // group would count as one group.
    const bool sameDay = midnightOf(*when) == midnightOf(qso.moment) && group && group == adifModeGroup(qso.mode.mode);
    if (!near && !sameDay) return std::nullopt;
    std::string said = printableText(upperAsciiText(trimBlanks(earlier.call))) + " was worked ";
    // Rounded to the nearest minute: 29 seconds give 0, 89 give 1, 240 give 4.
    const std::int64_t minutes = (std::llabs(apart) + 30) / 60;
    if (!timed) {
        said += "the same day";
    } else if (minutes == 0) {
        said += "in the same minute";
    } else if (minutes <= 60) {
        said += std::to_string(minutes) + (minutes == 1 ? " minute " : " minutes ") + (apart < 0 ? "earlier" : "later");
    } else {
        // More than an hour apart can only have matched by the same-day rule, so "the same day"
        // holds here.
        said += "at " + timeOfDayText(static_cast<double>((*when - midnightOf(*when)) / 60)) + " UTC the same day";
    }
    const std::string_view written = trimBlanks(earlier.submode).empty() ? earlier.mode : earlier.submode;
    said += " on " + std::string(band->name) + " " + printableText(upperAsciiText(trimBlanks(written)));
    return Repeat{std::move(said), std::llabs(apart)};
}

}  // namespace

NewQso newQsoOf(const QsoAsked& asked, const QsoFacts& facts) {
    NewQso qso;
    qso.call = upperAsciiText(trimBlanks(asked.call));
    qso.moment = asked.moment;
    qso.kilohertz = asked.kilohertz;
    qso.band = asked.band;
    if (asked.kilohertz) {
        const Band* band = bandOf(*asked.kilohertz);
        // The frequency overrides the band asked for, even when it lies in no band: the band is
        // then empty, BAND is not written and repeatOf finds no repeat.
        qso.band = band ? std::string(band->name) : "";
    }
    qso.mode = asked.mode;
    qso.rstSent = asked.sent.empty() ? std::string(usualReport(asked.mode)) : asked.sent;
    qso.rstReceived = asked.received.empty() ? std::string(usualReport(asked.mode)) : asked.received;
    qso.stationCall = facts.stationCall;
    qso.myGridsquare = facts.myGridsquare;
    qso.comment = asked.comment;
    const PlacedCall placed = placeCall(facts.country, facts.areas, qso.call, dayNumberOf(asked.moment));
    if (placed.found.entity != nullptr) {
        // The place is found by pointer difference, so the entity must be an element of this very
        // country file's `entities`. The same place is the key into `numbers`.
        qso.entity = static_cast<std::size_t>(placed.found.entity - facts.country.entities.data());
        qso.cqZone = placed.found.facts.cqZone;
        qso.ituZone = placed.found.facts.ituZone;
        if (facts.numbers != nullptr) {
            const auto number = facts.numbers->find(*qso.entity);
            if (number != facts.numbers->end()) qso.dxcc = number->second;
        }
    }
    return qso;
}

std::optional<std::string> qsoReport(std::string_view typed) {
    const std::string_view report = trimBlanks(typed);
    // Blanks are trimmed before the length is tested, and one left inside refuses the report. An
    // empty text passes as empty, not as nothing.
    if (report.size() > 10 || !isPrintableAscii(report) || report.find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return upperAsciiText(report);
}

std::optional<std::string> wrongQsoText(std::string_view field, std::string_view text) {
    if (!isValidUtf8(text)) return std::string(field) + " is not UTF-8 text";
    if (printableColumns(text) < 0) return std::string(field) + " can't hold a control character (a tab, a line end)";
    return std::nullopt;
}

std::string adifHeaderText(std::string_view programVersion, std::int64_t now) {
    const std::string stamp = adifDateOf(now) + " " + adifTimeOf(now);
    // This line must come first: an ADIF file that starts with '<' is read as having no header.
    std::string header = "ADIF log written by beamheading\n";
    appendField(header, "ADIF_VER", "3.1.4");
    appendField(header, "PROGRAMID", "beamheading");
    appendField(header, "PROGRAMVERSION", programVersion);
    appendField(header, "CREATED_TIMESTAMP", stamp);
    header += "<EOH>\n";
    return header;
}

std::string adifRecordText(const NewQso& qso) {
    for (const auto& [field, text] :
         {std::pair{"CALL", &qso.call}, std::pair{"RST_SENT", &qso.rstSent}, std::pair{"RST_RCVD", &qso.rstReceived},
          std::pair{"COMMENT", &qso.comment}, std::pair{"STATION_CALLSIGN", &qso.stationCall}}) {
        if (const auto wrong = wrongQsoText(field, *text)) throw FatalError(*wrong + ": nothing was logged");
    }
    std::string record;
    appendField(record, "CALL", qso.call);
    appendField(record, "QSO_DATE", adifDateOf(qso.moment));
    appendField(record, "TIME_ON", adifTimeOf(qso.moment));
    appendField(record, "BAND", qso.band);
    if (qso.kilohertz) {
        // MHz, to the hertz, without the zeros after the last digit.
        char text[40];
        // Six decimals of a megahertz are hertz: 14025.5 kHz is "14.025500", then "14.0255". 14000
        // kHz ends as "14." and loses its point too. The point stops the trimming, so 10 MHz stays
        // "10".
        const auto written =
            std::to_chars(text, text + sizeof text, *qso.kilohertz / 1000, std::chars_format::fixed, 6);
        std::string_view megahertz(text, static_cast<std::size_t>(written.ptr - text));
        while (megahertz.ends_with('0')) megahertz.remove_suffix(1);
        if (megahertz.ends_with('.')) megahertz.remove_suffix(1);
        appendField(record, "FREQ", megahertz);
    }
    appendField(record, "MODE", qso.mode.mode);
    appendField(record, "SUBMODE", qso.mode.submode);
    appendField(record, "RST_SENT", qso.rstSent);
    appendField(record, "RST_RCVD", qso.rstReceived);
    appendField(record, "STATION_CALLSIGN", qso.stationCall);
    appendField(record, "MY_GRIDSQUARE", qso.myGridsquare);
    if (qso.dxcc) appendField(record, "DXCC", std::to_string(*qso.dxcc));
    if (qso.cqZone > 0) appendField(record, "CQZ", std::to_string(qso.cqZone));
    if (qso.ituZone > 0) appendField(record, "ITUZ", std::to_string(qso.ituZone));
    appendField(record, "COMMENT", qso.comment);
    record += "<EOR>\n";
    return record;
}

Logging appendQso(WritableFile& file, const std::string& name, const NewQso& qso, std::string_view programVersion,
                  std::int64_t now, bool dupeOk) {
    // Built before the lock is taken, so a refused text leaves the file untouched.
    const std::string record = adifRecordText(qso);
    const HeldLock lock(file);
    // Read only once the lock is held. Were another writer to append after this, cutting back to
    // `before` would delete its record.
    const std::uint64_t before = file.size();
    Logging logging;
    std::string bytes;
    if (before == 0) {
        bytes = adifHeaderText(programVersion, now);
        logging.header = true;
        logging.record = 1;
    } else {
        std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(before, LOOK_FOR_A_FIELD_BYTES)), '\0');
        // Cut to the bytes really read, so that the zero filling isn't searched for a field.
        head.resize(file.readAt(0, head.data(), head.size()));
        if (!holdsAdifField(head)) {
            throw FatalError(name + " is not an ADIF log (no field in its first 64 KiB): nothing was written;\n" +
                             "name the log with --log=FILE, or move that file away");
        }
        std::uint64_t at = 0;
        long records = 0;
        std::optional<std::int64_t> nearest;
        const AdifEnding ending = readAdif(
            [&](char* into, std::size_t most) {
                // Never reads past `before`; once `at` gets there it asks for 0 bytes.
                const std::size_t got = file.readAt(
                    at, into, static_cast<std::size_t>(std::min<std::uint64_t>({most, READ_BYTES, before - at})));
                at += got;
                return got;
            },
            [&](const QsoRecord& earlier) {
                // Faulty records count as well: with records 1 and 2 good and 3 bad, the new one
                // is 4. This runs before the `dupeOk` return because the number is needed either
                // way.
                records = std::max(records, earlier.number);
                if (dupeOk) return;
                // The nearest in time of the QSOs it repeats.
                if (std::optional<Repeat> repeat = repeatOf(qso, earlier);
                    repeat && (!nearest || repeat->secondsApart < *nearest)) {
                    // Only a smaller distance replaces the one kept, so of two equally near the
                    // first in the log stays.
                    nearest = repeat->secondsApart;
                    logging.dupe = std::move(repeat->said) + " (record " + std::to_string(earlier.number) + ")";
                }
            },
            [&](const AdifFault& fault) { records = std::max(records, fault.record); });
        // Leaves before anything is written, with `written` false and `record` still 0.
        if (!logging.dupe.empty()) return logging;
        // A field that declares 50 bytes but holds 3 would swallow the first 47 bytes appended.
        if (ending.cutShort) {
            throw FatalError(name + " ends inside a field cut short (its length runs past the end of the file):\n" +
                             "nothing was written, so that the new QSO is not read as part of it;\n" +
                             "mend the end of the file in a text editor and log the QSO again");
        }
        // After the last byte, on a line of its own; an unfinished header or
        // record ended first.
        char last = '\n';
        file.readAt(before - 1, &last, 1);
        if (last != '\n') bytes += "\n";
        // Without it the new record would be read as part of the header.
        if (ending.inHeader) bytes += "<EOH>\n";
        // Without an end of its own, the unfinished record would run together with the new QSO's
        // fields.
        if (ending.inRecord) {
            bytes += "<EOR>\n";
            logging.endedARecord = true;
        }
        logging.record = records + 1;
    }
    bytes += record;
    try {
        file.append(bytes);
        file.sync();
    } catch (const FatalError& failure) {
        // Under the lock nobody else has written since `before`: what lies
        // past it is this QSO's own.
        std::string outcome = "; " + name + " could not be cut back to its length before: check its end";
        // The outcome changes only after both calls succeed; a second failure is swallowed so that
        // the first one is reported.
        try {
            file.truncate(before);
            file.sync();
            outcome = "; " + name + " is as it was";
        } catch (const FatalError&) {
            // `outcome` says what the file holds.
        }
        throw FatalError(std::string(failure.what()) + ": the QSO was NOT logged" + outcome);
    }
    // Reached only after the sync has succeeded.
    logging.written = true;
    return logging;
}

}  // namespace beamheading
