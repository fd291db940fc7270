/*
 * Gathers one QSO from the options, asks the rig for whatever of frequency and mode they leave
 * open, adds what the station and country files say of the call, and appends the record to the
 * log. Each stage hands its result to the next: QsoAsked holds what was given or read, QsoFacts
 * what the data files add, newQsoOf joins them and appendQso writes. A frequency or mode that
 * can't be had ends the command before the log is opened.
 */
#include "qso_command.h"

#include "bands/bands.h"
#include "base/fatal_error.h"
#include "beam/locator.h"
#include "build_settings.h"
#include "command_rows.h"
#include "logbook/qso_logging.h"
#include "numbers/number_text.h"
#include "radio/rigctld_client.h"
#include "sun/calendar.h"
#include "time_text.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// The ADIF mode of a rig's mode as Hamlib names it; a data mode (PKTUSB)
// says nothing of which one, so it is asked for.
AdifMode adifModeOfRig(const std::string& rigMode) {
    // Both sidebands are the one ADIF mode SSB with the sideband as submode, so USB gives SSB and
    // USB; the reversed forms CWR and RTTYR fold into CW and RTTY with no submode.
    const std::string_view mode = rigMode;
    if (mode == "USB" || mode == "LSB") return {"SSB", mode == "USB" ? "USB" : "LSB"};
    if (mode == "CW" || mode == "CWR") return {"CW", ""};
    if (mode == "RTTY" || mode == "RTTYR") return {"RTTY", ""};
    if (mode == "AM" || mode == "SAM") return {"AM", ""};
    if (mode == "FM" || mode == "WFM") return {"FM", ""};
    throw UsageError("the rig is in " + printableText(rigMode) +
                     ", which says no ADIF mode: give it with --mode (FT8, RTTY, PSK31...)");
}

}  // namespace

void runQsoCommand(const CommandDevices& devices, const CommandLine& line) {
    QsoAsked asked;
    asked.call = line.qsoCall;
    const std::int64_t now = devices.clock.utcSeconds();
    asked.moment = line.atTime ? momentOfTime(*line.atTime, now) : now;
    asked.kilohertz = line.qsoKilohertz;
    if (!line.bands.empty()) asked.band = line.bands.front();
    const bool rigNamed = !line.rig.empty() || !devices.rig.empty();
    // A band alone is enough: --band=20m with --mode=CW needs no rig and leaves kilohertz unset.
    const bool needsFrequency = !asked.kilohertz && asked.band.empty();
    if ((needsFrequency || !line.qsoMode) && !rigNamed) {
        throw UsageError(needsFrequency ? "qso needs --khz=KHZ or --band=BAND, or --rig=HOST to read it from"
                                        : "qso needs --mode=MODE (CW, FT8...) or --rig=HOST to read it from");
    }
    if (line.qsoMode) asked.mode = *line.qsoMode;
    // The rig is connected to just when something is missing, and its reading fills that part
    // alone: a typed --mode stands even if the rig is in another.
    if (needsFrequency || !line.qsoMode) {
        const std::unique_ptr<RigLink> link = connectToRig(rigAddressOf(devices, line), 5, devices.network);
        const RigReading reading = readRig(*link);
        if (needsFrequency) asked.kilohertz = reading.kilohertz;
        if (!line.qsoMode) asked.mode = adifModeOfRig(reading.mode);
    }
    asked.sent = line.rstSent;
    asked.received = line.rstReceived;
    asked.comment = line.qsoComment;

    const ReportStation station = openSource(devices.files, line, Reads::Station).station;
    const CountryFile country = loadCountryFile(devices, line);
    const std::optional<CallAreas> areas = loadCallAreas(devices, line);
    const std::unordered_map<std::size_t, long> numbers = dxccNumbersOfLine(devices, line, country);
    const QsoFacts facts{country, areas ? &*areas : nullptr, &numbers, station.callSign, locatorOf(station.position)};
    const NewQso qso = newQsoOf(asked, facts);
    // The note's dereference counts on a QSO without a band having a frequency; by here asked
    // holds at least one of the two.
    if (qso.band.empty() && devices.note) {
        devices.note(oneDecimalText(*qso.kilohertz) +
                     " kHz is in no band from 160 m to 70 cm: the QSO has its FREQ and no BAND");
    }

    const std::string log = appendedLogOf(devices, line);
    // Asked before the opening for append, so that the answer tells of the log as it stood before
    // this run.
    const bool isNew = devices.files.kindOf(log) == EntryKind::Missing;
    const std::unique_ptr<WritableFile> file = devices.files.openForAppending(log);
    const Logging logged = appendQso(*file, log, qso, PROGRAM_VERSION, now, line.dupeOk);
    if (!logged.written) {
        throw FatalError(logged.dupe + " in " + log +
                         ":\nnothing was logged; give --dupe-ok if it is a QSO of its own");
    }
    if (isNew && devices.note) devices.note(log + " is a new log: it begins with an ADIF header");
    if (logged.endedARecord && devices.note) {
        devices.note(log + "'s last record had no <EOR>: it is kept, and ended before this QSO");
    }
    // The time text takes minutes of the day: 14:30:00 is 52200 seconds past midnight, passed as
    // 870.
    const std::int64_t second = qso.moment - midnightOf(qso.moment);
    // Appended piece by piece: GCC 12 sees a false overlap in "literal" + text.
    std::string said = "Logged ";
    said.append(qso.call);
    if (qso.kilohertz) said.append(" on ").append(oneDecimalText(*qso.kilohertz)).append(" kHz");
    // The band stands in brackets after a frequency and takes the "on" itself without one: "on
    // 14025.0 kHz (20m)" against "on 20m".
    if (!qso.band.empty()) said.append(qso.kilohertz ? " (" : " on ").append(qso.band).append(qso.kilohertz ? ")" : "");
    said.append(" ").append(qso.mode.submode.empty() ? qso.mode.mode : qso.mode.submode);
    said.append(" ").append(qso.rstSent).append("/").append(qso.rstReceived).append(" at ");
    said.append(dateText(qso.moment)).append(" ").append(timeOfDayText(static_cast<double>(second) / 60));
    said.append(" UTC, QSO ").append(std::to_string(logged.record)).append(" of ").append(log).append(".");
    printLine(devices.console, said);
    flushConsole(devices.console);
}

}  // namespace beamheading
