/*
 * Turns the words of a command line into a CommandLine, or throws UsageError at the first fault.
 * The first word picks the command, and the rest are walked once, left to right: an option is
 * looked up in one table, checked against the command and applied by its own setter, while any
 * other word goes to takeArgument. Rules that join several options or arguments are checked after
 * the walk, because the words may come in any order. Addresses, dates and times are often parsed
 * here only to raise their faults early, and kept as text.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "bands/bands.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "country/call_lookup.h"
#include "hamlib/daemon_link.h"
#include "logbook/qso_logging.h"
#include "net/tcp_connection.h"
#include "places/typed_position.h"
#include "position_text.h"
#include "radio/rigctld_client.h"
#include "rotator/rotator_link.h"
#include "time_text.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// A word to's places may name, once the files are read: a city's name or a
// prefix (no digit), or a call sign (letters and digits, a letter among them).
bool mayNameAPlace(std::string_view word) {
    // A word without a digit passes on that alone. One with a digit must be shaped as a call and
    // hold a letter, so 1234 is turned away.
    const WordShape shape = wordShapeOf(word);
    return !shape.digit || (shape.callLike && shape.letter);
}

// The match is exact, so LIST or a shortened name gives nothing, and the caller decides whether
// that is a fault. A new command needs its word here, its bit in CommandSet, its place in
// COMMAND_NAMES and its case in takeArgument.
std::optional<Command> commandNamed(std::string_view word) {
    if (word == "list") return Command::List;
    if (word == "find") return Command::Find;
    if (word == "to") return Command::To;
    if (word == "call") return Command::Call;
    if (word == "dxcc") return Command::Dxcc;
    if (word == "turn") return Command::Turn;
    if (word == "map") return Command::Map;
    if (word == "spots") return Command::Spots;
    if (word == "log") return Command::Log;
    if (word == "station") return Command::Station;
    if (word == "tune") return Command::Tune;
    if (word == "desk") return Command::Desk;
    if (word == "qso") return Command::Qso;
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 sees a false overlap in "'" + text + "'".
    std::string marked;
    marked.reserve(text.size() + 2);
    marked.append(1, '\'').append(text).append(1, '\'');
    return marked;
}

// A whole number from `least` to `most`, or a usage fault naming the option.
int wholeNumberOf(std::string_view option, std::string_view value, int least, int most) {
    int number = 0;
    // The whole value must be used up: "800px" parses as 800 but stops at the 'p', so end falls
    // short and the value is refused. A number too large for an int comes back as an error, not as
    // a wrapped value, and from_chars skips no leading blanks.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < least || number > most) {
        throw UsageError("option " + quoted(option) + " takes a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not " + quoted(value));
    }
    return number;
}

// A decimal number from `least` to `most`, or a usage fault naming the option.
double decimalOf(std::string_view option, std::string_view value, double least, double most) {
    // The number is read as a float and compared as a double. A limit of 0.1 still lets "0.1" in,
    // because the nearest float lies just above it. The result has a float's precision, so a
    // setter that must keep more digits parses the text again.
    const std::optional<float> number = parseDecimal(value);
    if (!number || *number < least || *number > most) {
        char range[64];
        // %g writes at most 13 characters for a double, so two of them and the words between fit
        // the buffer with room to spare.
        std::snprintf(range, sizeof range, "%g to %g", least, most);
        throw UsageError("option " + quoted(option) + " takes a number from " + range + ", not " + quoted(value));
    }
    return *number;
}

// A map's radius: a distance of at least 10, in km or mi, or in the map's
// own unit without either.
CommandLine::Radius radiusOf(std::string_view option, std::string_view value) {
    std::string_view number = value;
    std::string unit;
    for (const std::string_view suffix : {"km", "mi"}) {
        // The suffix is cut only from something longer than itself, so a bare "km" stays whole and
        // fails as a number. Letter case counts: "2500km" gives 2500 and "km", "2500" gives an
        // empty unit, and "2500KM" is refused.
        if (number.size() > suffix.size() && number.substr(number.size() - suffix.size()) == suffix) {
            number.remove_suffix(suffix.size());
            unit = suffix;
        }
    }
    // Trimming comes after the suffix is cut, which lets "2500 km" through.
    const std::optional<float> distance = parseDecimal(trimBlanks(number));
    // The limit applies to the number as typed, before any conversion, so 10km and 10mi both pass.
    // The negated form refuses a NaN too.
    if (!distance || !(*distance >= 10)) {
        throw UsageError("option " + quoted(option) + " takes a distance of 10 or more, as 2500km or 1500mi, not " +
                         quoted(value));
    }
    return {*distance, unit};
}

// A text the data files can hold: no double quote, no control character.
std::string storableText(std::string_view option, std::string_view value) {
    // The value is checked before it is trimmed, so a control character at either end is a fault
    // too. A negative column count is how printableColumns reports text that can't be shown.
    if (value.find('"') != std::string_view::npos || printableColumns(value) < 0) {
        throw UsageError("option " + quoted(option) +
                         " can't hold a double quote or a control character: " + quoted(value));
    }
    return std::string(trimBlanks(value));
}

// An address a daemon or the desk is at. An empty one (a script's unset
// variable) names none: a fault of the command line, not a reason to use
// the default.
std::string addressOf(std::string_view option, std::string_view value, int defaultPort, std::string_view whose,
                      std::string_view form) {
    try {
        // Thrown inside the try so that the handler below wraps it like a malformed address: the
        // user sees the option, the form it takes and then this reason.
        if (value.empty()) throw FatalError("it is empty");
        parseHostPort(value, defaultPort, whose);
    } catch (const FatalError& fault) {
        throw UsageError("option " + quoted(option) + " takes " + std::string(form) + ", not " + quoted(value) + ":\n" +
                         fault.what());
    }
    // The text goes back as typed, without the default port filled in. Whoever connects has to
    // parse it again with the same default.
    return std::string(value);
}

// A signal report as loggers write it: "599", "59+20", "-10", "O".
std::string reportOf(std::string_view option, std::string_view value) {
    const std::optional<std::string> report = qsoReport(value);
    // A report that reads as empty is refused as well as an unreadable one: giving the option
    // means giving a report.
    if (!report || report->empty()) {
        throw UsageError("option " + quoted(option) + " takes a report of up to 10 characters (599, 59, -10), not " +
                         quoted(trimBlanks(value)));
    }
    return *report;
}

// One of the seven continents, in any letter case.
std::string continentNamed(std::string_view option, std::string_view value) {
    static constexpr std::string_view CONTINENTS[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    const auto named = std::find_if(std::begin(CONTINENTS), std::end(CONTINENTS),
                                    [&](std::string_view continent) { return sameIgnoringCase(value, continent); });
    if (named == std::end(CONTINENTS)) {
        throw UsageError("option " + quoted(option) + " takes AF, AN, AS, EU, NA, OC or SA, not " + quoted(value));
    }
    // The table's spelling is returned, not the user's, so "eu" is stored as "EU" and later
    // comparisons need not mind the case.
    return std::string(*named);
}

// Letters, digits, '/' and '-' (an SSID), as a call is typed to a node.
bool isCallText(std::string_view text) {
    // Blanks and line ends are kept out along with other signs, so the login stays a single word
    // on a single line when it is sent to the node.
    if (text.empty() || text.size() > 20) return false;
    for (const char c : text) {
        const char low = lowerAscii(c);
        if (!((low >= 'a' && low <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-')) return false;
    }
    return true;
}

SortOrder sortOrderNamed(std::string_view value) {
    if (value == "table") return SortOrder::Table;
    if (value == "heading") return SortOrder::Heading;
    if (value == "distance") return SortOrder::Distance;
    if (value == "name") return SortOrder::Name;
    // Taken here for whichever command has --sort, because the setter passes on only the value.
    // parseCommandLine refuses it afterwards for commands other than dxcc.
    if (value == "prefix") return SortOrder::Prefix;
    throw UsageError("--sort takes table, heading, distance or name (dxcc: prefix too), not " + quoted(value));
}

// The commands an option is for.
enum CommandSet : unsigned {
    // Each command's bit is its enum value used as a shift, the same value that indexes
    // COMMAND_NAMES. That is what lets allows() and notForCommand() work from one mask.
    LIST = 1u << static_cast<unsigned>(Command::List),
    FIND = 1u << static_cast<unsigned>(Command::Find),
    TO = 1u << static_cast<unsigned>(Command::To),
    CALL = 1u << static_cast<unsigned>(Command::Call),
    DXCC = 1u << static_cast<unsigned>(Command::Dxcc),
    MAP = 1u << static_cast<unsigned>(Command::Map),
    TURN = 1u << static_cast<unsigned>(Command::Turn),
    SPOTS = 1u << static_cast<unsigned>(Command::Spots),
    LOG = 1u << static_cast<unsigned>(Command::Log),
    STATION = 1u << static_cast<unsigned>(Command::Station),
    TUNE = 1u << static_cast<unsigned>(Command::Tune),
    DESK = 1u << static_cast<unsigned>(Command::Desk),
    QSO = 1u << static_cast<unsigned>(Command::Qso),
    TURNING = TO | FIND | CALL | TURN | SPOTS | DESK,
    TUNING = TUNE | SPOTS | DESK,
    STREAMS = SPOTS | DESK,
    REPORTS = LIST | FIND | TO | CALL | DXCC,
    // The command to is left out, so --cty and --areas add it in their own rows, while
    // --dxcc-table and --verbose stay closed to it.
    COUNTRY = CALL | DXCC | MAP | SPOTS | LOG | DESK | QSO,
    // Despite its breadth this is the reports and map only. The commands turn, spots, log,
    // station, tune, desk and qso must be added by name, as --long-path does with SPOTS.
    EVERY = REPORTS | MAP,
};

bool allows(unsigned commands, Command command) { return (commands & (1u << static_cast<unsigned>(command))) != 0; }

// What an option takes after its name.
enum class Value {
    None,      // a flag
    Required,  // "--name=value" or "--name value"
    Optional,  // "--name=value", or nothing: the next word is not its value
};
constexpr Value NONE = Value::None, REQUIRED = Value::Required, OPTIONAL = Value::Optional;

// One option: its names, what value it takes, the commands it is for, and
// what it sets (a flag's value is empty).
struct OptionRule {
    std::string_view name;
    std::string_view otherName;  // a short or long second name, or empty
    Value value;
    unsigned commands;
    // A plain function pointer, which lets the table be constexpr but means a setter can capture
    // nothing: all it needs comes in its arguments. The option arrives as typed, so a fault about
    // -o names -o and not --output.
    void (*set)(CommandLine& line, std::string_view option, std::string_view value);
};

// A row here is all the parser, unknownOptionIn and the wrong-command message need to know of an
// option. Setters run in the order of the words and can rely on line.command alone being set
// before them. An option that assigns keeps the last value given, while those that append, such as
// --band, --watch, --send, --log and --to, gather every one.
constexpr OptionRule
    OPTIONS
        [] =
            {
                {"--long-path", "", NONE, EVERY | SPOTS, [](CommandLine& line, auto, auto) { line.longPath = true; }},
                {"--km", "", NONE, EVERY | STREAMS, [](CommandLine& line, auto, auto) { line.kilometres = true; }},
                {"--locator", "", NONE, REPORTS, [](CommandLine& line, auto, auto) { line.locators = true; }},
                {"--csv", "", NONE, REPORTS | SPOTS | LOG, [](CommandLine& line, auto, auto) { line.csv = true; }},
                {"--ignore-case", "-i", NONE, FIND, [](CommandLine& line, auto, auto) { line.ignoreCase = true; }},
                {"--sort", "", REQUIRED, LIST | FIND | TO | DXCC,
                 [](CommandLine& line, auto, std::string_view value) { line.sort = sortOrderNamed(value); }},
                {"--cty", "", REQUIRED, COUNTRY | TO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name");
                     line.countryFile = value;
                 }},
                {"--dxcc-table", "", REQUIRED, COUNTRY,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // An empty dxccTable is how the check after the walk tells that the option
                     // was not given, so an empty name can't be let in.
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name");
                     line.dxccTable = value;
                 }},
                {"--areas", "", REQUIRED, COUNTRY | TO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name, or none");
                     // The word none is stored like a file name; nothing here treats it apart.
                     line.areasFile = value;
                 }},
                {"--verbose", "", NONE, COUNTRY, [](CommandLine& line, auto, auto) { line.verbose = true; }},
                {"--all", "", NONE, DXCC | CALL, [](CommandLine& line, auto, auto) { line.allEntities = true; }},
                {"--continent", "", REQUIRED, DXCC | STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.continent = continentNamed(option, value);
                 }},
                {"--spotter-continent", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.spotterContinent = continentNamed(option, value);
                 }},
                {"--band", "", REQUIRED, STREAMS | DXCC | LOG | MAP | QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     const Band* band = bandNamed(value);
                     if (band == nullptr) {
                         throw UsageError("option " + quoted(option) +
                                          " takes a band from 160m to 70cm (20m, 2m, 70cm), not " + quoted(value));
                     }
                     // Stored under the table's own name for the band, so later code need not know
                     // the other spellings bandNamed takes. The option may be repeated, each time
                     // adding a band; qso refuses a second one after the walk.
                     line.bands.emplace_back(band->name);
                 }},
                {"--watch", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // A list of calls and prefixes: "VP8,3Y0J,K1ABC".
                     for (std::size_t at = 0; at <= value.size();) {
                         // With no comma left, the minimum turns npos into the end of the value.
                         // For "VP8,3Y0J", 8 bytes long, the pieces are 0 to 3 and 4 to 8, then at
                         // becomes 9 and the loop ends. Because the loop runs while at equals the
                         // size, the empty piece after a trailing comma is also put to isCallSign
                         // and not silently passed over.
                         const std::size_t comma = std::min(value.find(',', at), value.size());
                         const std::string_view call = trimBlanks(value.substr(at, comma - at));
                         if (!isCallSign(call))
                             throw UsageError("option " + quoted(option) + " takes calls and prefixes, not '" +
                                              std::string(call) + "'");
                         line.watch.emplace_back(call);
                         at = comma + 1;
                     }
                 }},
                {"--bell", "", NONE, SPOTS, [](CommandLine& line, auto, auto) { line.bell = true; }},
                {"--dx", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // Every call begins with an empty prefix, so such a filter would hold nothing
                     // back.
                     if (value.empty())
                         throw UsageError("option " + quoted(option) + " needs the first letters of a call");
                     line.dxPrefix = value;
                 }},
                {"--login", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     if (!isCallText(value)) {
                         throw UsageError("option " + quoted(option) +
                                          " takes a call sign (letters, digits, '/' and '-'), not " + quoted(value));
                     }
                     line.login = value;
                 }},
                {"--send", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // Limiting the text to printable characters keeps line ends out, so one
                     // --send can't reach the node as two commands. Repeated options keep their
                     // order.
                     if (value.empty() || !isPrintableAscii(value)) {
                         throw UsageError("option " + quoted(option) + " takes one line of plain text, not " +
                                          quoted(value));
                     }
                     line.sendCommands.emplace_back(value);
                 }},
                {"--log", "", REQUIRED, DXCC | MAP | STREAMS | QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // An empty name would still make logFiles non-empty, and so satisfy the later
                     // checks that a log was given.
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name");
                     line.logFiles.emplace_back(value);
                 }},
                {"--needed", "", OPTIONAL, DXCC | STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // A bare --needed arrives with an empty value and means the same as
                     // --needed=worked. The value has to follow "=": in "dxcc --needed confirmed"
                     // the second word is an argument, which dxcc refuses.
                     if (value.empty() || value == "worked") {
                         line.needed = Needed::NotWorked;
                     } else if (value == "confirmed") {
                         line.needed = Needed::NotConfirmed;
                     } else {
                         throw UsageError("option " + quoted(option) + " takes worked or confirmed, not " +
                                          quoted(value));
                     }
                 }},
                {"--name", "", REQUIRED, STATION,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.stationName = storableText(option, value);
                 }},
                {"--street", "", REQUIRED, STATION,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.stationStreet = storableText(option, value);
                 }},
                {"--city", "", REQUIRED, STATION,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.stationCity = storableText(option, value);
                 }},
                {"--state", "", REQUIRED, STATION,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.stationState = storableText(option, value);
                 }},
                {"--hold", "", REQUIRED, SPOTS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // Zero is allowed here, unlike in the other options that take seconds; the
                     // upper limit is one day.
                     line.holdSeconds = decimalOf(option, value, 0, 86400);
                 }},
                {"--count", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // The upper limit fits a 32-bit int, whose largest value is 2,147,483,647.
                     line.count = wholeNumberOf(option, value, 1, 1'000'000'000);
                 }},
                {"--for", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // The upper limit is 365 days of 86,400 seconds.
                     line.forSeconds = decimalOf(option, value, 1, 31'536'000);
                 }},
                {"--timeout", "", REQUIRED, STREAMS,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.timeoutSeconds = decimalOf(option, value, 0.1, 600);
                 }},
                {"--sun", "", OPTIONAL, REPORTS,
                 [](CommandLine& line, auto, std::string_view value) {
                     // "now" is today, as no date is.
                     if (value == "now") value = "";
                     // The result is dropped, as the call is made for its fault alone and the text
                     // is what is kept. The empty text of a bare --sun or of --sun=now has no date
                     // to check.
                     if (!value.empty()) midnightOfDate(value);  // a usage fault now, not later
                     line.sunDate = std::string(value);
                 }},
                {"--mode", "", REQUIRED, STREAMS | LOG | DXCC | MAP | QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // One option with two meanings, told apart by the command. This works because
                     // parseCommandLine sets line.command before it reads any option; the return
                     // leaves modeGroup unset for qso.
                     if (line.command == Command::Qso) {
                         // The QSO's own mode, as ADIF names it.
                         line.qsoMode = adifModeNamed(value);
                         if (!line.qsoMode) {
                             throw UsageError("option " + quoted(option) +
                                              " takes a mode or submode as ADIF names it (CW, SSB, FT8, FT4,\n"
                                              "RTTY, PSK31...), not " +
                                              quoted(value));
                         }
                         return;
                     }
                     line.modeGroup = modeGroupNamed(value);
                     if (!line.modeGroup) {
                         throw UsageError("option " + quoted(option) + " takes cw, phone or digital, not " +
                                          quoted(value));
                     }
                 }},
                {"--listen", "", REQUIRED, DESK,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.listen = addressOf(option, value, 8073, "the desk's", "ADDRESS:PORT");
                 }},
                {"--beamwidth", "", REQUIRED, DESK,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.beamwidth = decimalOf(option, value, 1, 360);
                 }},
                {"--token-file", "", REQUIRED, DESK,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name");
                     line.tokenFile = value;
                 }},
                {"--comments", "", NONE, SPOTS, [](CommandLine& line, auto, auto) { line.comments = true; }},
                {"--repeats", "", NONE, STREAMS, [](CommandLine& line, auto, auto) { line.repeats = true; }},
                {"--tune", "", NONE, SPOTS, [](CommandLine& line, auto, auto) { line.tuneRadio = true; }},
                {"--split", "", REQUIRED, TUNE,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.splitKilohertz = decimalOf(option, value, 100, 10'000'000);
                 }},
                {"--rig", "", REQUIRED, TUNING | QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.rig = addressOf(option, value, RIGCTLD.port, "the rig's", "HOST[:PORT]");
                 }},
                {"--khz", "", REQUIRED, QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // Called for the range check and its message; the returned float is ignored,
                     // because it would turn 14025.1 into about 14025.0996.
                     decimalOf(option, value, 100, 10'000'000);
                     double exact = 0;
                     std::from_chars(value.data(), value.data() + value.size(), exact);  // as typed, not the float's
                     line.qsoKilohertz = exact;
                 }},
                {"--sent", "", REQUIRED, QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.rstSent = reportOf(option, value);
                 }},
                {"--rcvd", "", REQUIRED, QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.rstReceived = reportOf(option, value);
                 }},
                {"--comment", "", REQUIRED, QSO,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     // wrongQsoText gives the description of what is wrong, so a result means a
                     // fault and an empty optional means the comment may be kept.
                     if (const auto wrong = wrongQsoText("the comment", value)) {
                         throw UsageError("option " + quoted(option) + ": " + *wrong);
                     }
                     line.qsoComment = trimBlanks(value);
                 }},
                {"--dupe-ok", "", NONE, QSO, [](CommandLine& line, auto, auto) { line.dupeOk = true; }},
                {"--at", "", REQUIRED, MAP | STREAMS | QSO,
                 [](CommandLine& line, auto, std::string_view value) {
                     // Only the fault matters here, and the moment worked out from 0 is thrown
                     // away. The text is kept so that the time can be worked out when it is used.
                     momentOfTime(value, 0);
                     line.atTime = std::string(value);
                 }},
                {"--dxcc", "", NONE, MAP | TURN, [](CommandLine& line, auto, auto) { line.mapEntities = true; }},
                {"--turn", "", NONE, TO | FIND | CALL | SPOTS,
                 [](CommandLine& line, auto, auto) { line.turnBeam = true; }},
                {"--rotator", "", REQUIRED, TURNING,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.rotator = addressOf(option, value, ROTCTLD.port, "the rotator's", "HOST[:PORT]");
                 }},
                {"--tolerance", "", REQUIRED, TURNING,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.tolerance = decimalOf(option, value, 0.1, 45);
                 }},
                {"--wait", "", REQUIRED, TURNING,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.waitSeconds = decimalOf(option, value, 1, 3600);
                 }},
                {"--no-wait", "", NONE, TURNING, [](CommandLine& line, auto, auto) { line.noWait = true; }},
                {"--from", "", REQUIRED, EVERY | STREAMS,
                 [](CommandLine& line, auto,
                    std::string_view value) { line.from = {std::string(value), parsePosition(value)}; }},
                {"--size", "", REQUIRED, MAP,
                 [](CommandLine& line, std::string_view option,
                    std::string_view value) { line.mapSize = wholeNumberOf(option, value, 200, 20000); }},
                {"--rings", "", REQUIRED, MAP,
                 [](CommandLine& line, std::string_view option,
                    std::string_view value) { line.ringStep = wholeNumberOf(option, value, 100, 20000); }},
                {"--radius", "", REQUIRED, MAP | DESK,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     line.mapRadius = radiusOf(option, value);
                 }},
                {"--to", "", REQUIRED, MAP,
                 [](CommandLine& line, auto, std::string_view value) { line.pathPrefixes.emplace_back(value); }},
                {"--output", "-o", REQUIRED, MAP,
                 [](CommandLine& line, std::string_view option, std::string_view value) {
                     if (value.empty()) throw UsageError("option " + quoted(option) + " needs a file name");
                     line.outputFile = value;
                 }},
};

const OptionRule* ruleNamed(std::string_view option) {
    for (const OptionRule& rule : OPTIONS) {
        // Names match in full, so a shortened option is unknown. A rule without a second name
        // holds an empty one, and the guard keeps that from matching an empty option.
        if (option == rule.name || (!rule.otherName.empty() && option == rule.otherName)) return &rule;
    }
    return nullptr;
}

// Indexed by the value of Command, so the order must be that of the enum. A name out of place
// would make messages speak of the wrong command.
constexpr std::string_view COMMAND_NAMES[] = {"list",  "find", "to",      "call", "dxcc", "map", "turn",
                                              "spots", "log",  "station", "tune", "desk", "qso"};

// Why an option is not for this command: the few it is for, or this one.
std::string notForCommand(std::string_view option, unsigned commands, Command command) {
    std::vector<std::string_view> names;
    for (unsigned i = 0; i < std::size(COMMAND_NAMES); ++i) {
        if (commands & (1u << i)) names.push_back(COMMAND_NAMES[i]);
    }
    // Up to four commands are listed, as in "option '--rig' is for spots, tune, desk and qso
    // only". Beyond that the list would be longer than it is helpful, so the message names just
    // the command in use.
    if (names.size() > 4) {
        return "option " + quoted(option) + " is not for " + std::string(COMMAND_NAMES[static_cast<unsigned>(command)]);
    }
    // Relies on the rule naming at least one command, as each row of OPTIONS does; a mask of 0
    // would leave no first name to take.
    std::string list(names[0]);
    // The separator goes before each name: " and " ahead of the last one and a comma ahead of the
    // others, so two names give "spots and desk" with no comma.
    for (std::size_t i = 1; i < names.size(); ++i) list.append(i + 1 == names.size() ? " and " : ", ").append(names[i]);
    return "option " + quoted(option) + " is for " + list + " only";
}

// Takes one word that is not an option and stores it by the command's own rules. How far the
// command has got is read from the line itself: a field still empty or unset means that word has
// not come yet, so the order of the tests in station and tune is the order of their arguments.
// Each case returns or throws, and there is no default, which lets a compiler warn when a new
// Command has no case.
void takeArgument(CommandLine& line, std::string_view word, bool& hasPrefix) {
    switch (line.command) {
    case Command::List: throw UsageError("list takes no arguments, only options: " + quoted(word));
    case Command::Map: throw UsageError("map takes no arguments, only options: " + quoted(word));
    case Command::Dxcc: throw UsageError("dxcc takes no arguments, only options: " + quoted(word));
    case Command::Call: {
        const std::string_view call = trimBlanks(word);
        if (call == "-") {
            // Its calls go in its place among those given.
            line.callsFromInput = true;
            // The place is the number of calls seen so far: "call K1ABC - JA1ABC" keeps two calls
            // and the place 1, so those read from input belong between them. If "-" is given
            // again, the later place replaces the earlier.
            line.inputCallsAt = line.calls.size();
            return;
        }
        if (call.empty()) throw UsageError("call takes call signs or prefixes, not an empty word");
        // One that is no call sign is answered so in its place, as one
        // read from standard input is.
        line.calls.emplace_back(call);
        return;
    }
    // The same list that --log fills for other commands, so the checks after the walk need look in
    // one place only.
    case Command::Log: line.logFiles.emplace_back(word); return;
    case Command::Qso: {
        const std::string_view call = trimBlanks(word);
        if (!line.qsoCall.empty()) throw UsageError("qso takes one call sign: " + quoted(word));
        if (!isCallSign(call)) throw UsageError(quoted(word) + " is not a call sign: letters, digits and '/' only");
        line.qsoCall = call;
        return;
    }
    case Command::Station:
        // The first word is the call and the second the position. A position alone is therefore
        // tried as a call sign and refused if it isn't one.
        if (line.stationCall.empty()) {
            const std::string_view call = trimBlanks(word);
            if (!isCallSign(call)) {
                throw UsageError(quoted(word) + " is not a call sign: letters, digits and '/' only");
            }
            line.stationCall = call;
        } else if (!line.stationPosition) {
            line.stationPosition = TypedPosition{std::string(word), parsePosition(word)};
        } else {
            throw UsageError("station takes a call sign and a position, then options: " + quoted(word));
        }
        return;
    case Command::Spots:
    case Command::Desk:
        if (!line.cluster.empty()) {
            throw UsageError(std::string(line.command == Command::Desk ? "desk" : "spots") +
                             " takes one node, HOST[:PORT] or -: " + quoted(word));
        }
        // A lone "-" means standard input and has no address to check.
        if (word != "-") {
            try {
                // The result is dropped, since only a malformed address matters here; the word is
                // stored as typed. The port is the same 7300 as CLUSTER_PORT in spot_feed.h.
                parseHostPort(word, 7300, "the node's");
            } catch (const FatalError& fault) {
                // Turned into a UsageError because a badly written node is a fault of the command
                // line, like any other wrong argument.
                throw UsageError(fault.what());
            }
        }
        line.cluster = word;
        return;
    case Command::Turn: {
        if (line.turnHeading) throw UsageError("turn takes one heading: " + quoted(word));
        const std::optional<float> heading = parseDecimal(word);
        if (!heading || *heading < 0 || *heading > 360) {
            throw UsageError("turn takes a heading from 0 to 360 degrees, not " + quoted(word));
        }
        // 360 and 0 are the same direction, so 360 is folded to 0 and the heading kept is below
        // 360.
        line.turnHeading = *heading == 360 ? 0.0 : *heading;
        return;
    }
    case Command::Tune: {
        if (line.tuneKilohertz && line.tuneMode) throw UsageError("tune takes a frequency and a mode: " + quoted(word));
        if (line.tuneKilohertz) {
            // Put in capitals before the lookup, so "ft8" is asked for and stored as "FT8".
            const std::string mode = upperAsciiText(word);
            // Asked with a fixed 14000, not with the frequency just typed, because the question is
            // only whether the mode is known. The rig mode it gives is dropped and the user's mode
            // is kept.
            if (!rigModeFor(mode, 14000)) {
                throw UsageError(
                    "tune takes a mode as Hamlib names it (CW, USB, LSB, FM, PKTUSB...)\n"
                    "or as a spot does (SSB, FT8), not " +
                    quoted(word));
            }
            line.tuneMode = mode;
            return;
        }
        const std::optional<float> khz = parseDecimal(word);
        // The limits are tested in a negated form so that a NaN is refused too.
        if (!khz || !(*khz >= 100 && *khz <= 10'000'000)) {
            throw UsageError("tune takes a frequency in kHz (14025.0), not " + quoted(word));
        }
        double exact = 0;
        std::from_chars(word.data(), word.data() + word.size(), exact);  // the digits as typed, not the float's
        line.tuneKilohertz = exact;
        return;
    }
    case Command::Find:
        // A flag of its own is needed because an empty prefix is a value that can be given: after
        // find "" the line's prefix is empty, and a second word must still be refused.
        if (hasPrefix) throw UsageError("find takes one prefix; quote a name with blanks: " + quoted(word));
        line.prefix = word;
        hasPrefix = true;
        return;
    case Command::To: {
        // A call sign, a prefix or a city's name is looked up once the files
        // are read; what is shaped as a position must be one.
        if (const PositionText read = readPosition(word); !read.position && read.shapeless && mayNameAPlace(word)) {
            // The true marks a word that is still to be looked up, and its position is left
            // default-made. Code that uses targets has to test the mark before it trusts the
            // position.
            line.targets.push_back({std::string(word), {}, true});
        } else {
            // A word shaped as a position that can't be read comes here as well, so the user hears
            // what is wrong with the position and not that no such place is known.
            line.targets.push_back({std::string(word), parsePosition(word)});
        }
        return;
    }
    }
}

}  // namespace

// Uses the same lookup as parseCommandLine, so the two can't disagree about what a command is.
bool isCommandWord(std::string_view word) { return commandNamed(word).has_value(); }

std::optional<std::string> unknownOptionIn(std::span<const std::string_view> words) {
    for (const std::string_view word : words) {
        // Words after "--" are arguments whatever they look like, just as in parseCommandLine.
        if (word == "--") break;
        if (word.size() < 2 || word.front() != '-') continue;
        // Only a long option is cut at "=", and one without it stays whole because substr takes
        // npos as the rest. "-o=map.svg" is thus looked up in full and is unknown.
        const std::string_view option = word.starts_with("--") ? word.substr(0, word.find('=')) : word;
        // Help has no row in OPTIONS and is let through by name. parseCommandLine makes no such
        // exception and would call it an unknown option, so a caller has to answer it beforehand.
        if (option != "--help" && option != "-h" && ruleNamed(option) == nullptr) return std::string(option);
    }
    return std::nullopt;
}

// The command must come first, ahead of every option. Faults in single words are thrown in the
// order of the words, and those between words only once all have been read, so with several
// mistakes a bad word is reported before a missing one.
CommandLine parseCommandLine(const std::vector<std::string_view>& words) {
    if (words.empty()) throw UsageError("no command given");
    const std::optional<Command> command = commandNamed(words.front());
    if (!command) throw UsageError("unknown command " + quoted(words.front()));
    CommandLine line;
    line.command = *command;
    bool hasPrefix = false;
    bool optionsEnded = false;
    for (std::size_t next = 1; next < words.size();) {
        // The index moves on as the word is read, so an option that needs a value finds it at next
        // and can step past it.
        const std::string_view word = words[next++];
        // Words of fewer than two characters are arguments, which covers "-" for standard input
        // and an empty word. An argument that begins with '-' and is longer needs "--" ahead of
        // it.
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            takeArgument(line, word, hasPrefix);
            continue;
        }
        // Only the first "--" gets here. A later one is stopped by the test above and handed on as
        // an argument.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // A long option's value may follow "=" in the same word.
        const std::size_t equals = word.find('=');
        // The first "=" splits the word: in "--sort=name" it is at 6, giving "--sort" and "name".
        // Any further "=" stays in the value.
        const bool hasInline = word.starts_with("--") && equals != std::string_view::npos;
        const std::string_view option = hasInline ? word.substr(0, equals) : word;
        const OptionRule* rule = ruleNamed(option);
        if (rule == nullptr) throw UsageError("unknown option " + quoted(option));
        // Checked before the value is looked for, so "list --hold" is told that the option is for
        // spots and not that its value is missing.
        if (!allows(rule->commands, line.command))
            throw UsageError(notForCommand(option, rule->commands, line.command));
        std::string_view value;
        if (rule->value == Value::None) {
            if (hasInline) throw UsageError("option " + quoted(option) + " takes no value");
        } else if (hasInline) {
            // This may be empty, as in "--login=". The parser lets that pass, and the setter
            // decides whether it is a fault.
            value = word.substr(equals + 1);
        } else if (rule->value == Value::Optional) {
            // Its value only after "=": the next word is an argument.
        } else if (next < words.size()) {
            // The next word is taken whatever it looks like, so "--rcvd -10" gives the report -10.
            // An option name standing there is swallowed as a value in the same way.
            value = words[next++];
        } else {
            throw UsageError("option " + quoted(option) + " needs a value");
        }
        // For a flag, or an optional value left out, the value is still the empty view it began
        // as.
        rule->set(line, option, value);
    }
    if (line.command == Command::Find && !hasPrefix) throw UsageError("find needs the first letters of a name");
    if (line.command == Command::To && line.targets.empty()) throw UsageError("to needs at least one position");
    // A lone "-" leaves calls empty but promises calls from standard input, so it is enough by
    // itself.
    if (line.command == Command::Call && line.calls.empty() && !line.callsFromInput)
        throw UsageError("call needs at least one call sign or prefix");
    if (line.sort == SortOrder::Prefix && line.command != Command::Dxcc)
        throw UsageError("--sort=prefix is for dxcc only");
    // A station command with no arguments passes, and so do its options alone. The reverse case, a
    // position without a call, can't arise because the first word is stored as the call.
    if (line.command == Command::Station && !line.stationCall.empty() && !line.stationPosition) {
        throw UsageError("station needs the position after the call sign: a locator or 33:52S,151:13E");
    }
    if (line.command == Command::Log && line.logFiles.empty()) throw UsageError("log needs at least one ADIF file");
    if (line.command == Command::Qso) {
        if (line.qsoCall.empty()) throw UsageError("qso needs the call sign of the station worked");
        // Each of the two settles the band, so given together they could contradict each other.
        if (line.qsoKilohertz && !line.bands.empty()) throw UsageError("qso takes --khz or --band, not both");
        if (line.bands.size() > 1) throw UsageError("qso takes one --band");
        // Other commands may read several logs at once, but a QSO is written, and that needs a
        // single destination.
        if (line.logFiles.size() > 1) throw UsageError("qso logs to one file: give --log once");
    }
    if (line.needed != Needed::No && line.logFiles.empty()) throw UsageError("--needed needs a log: --log=FILE");
    // An option is used or refused: the table of DXCC numbers is read by
    // dxcc and log, and by the others with a log; dxcc reads a log for --needed.
    if (!line.dxccTable.empty() && line.command != Command::Dxcc && line.command != Command::Log &&
        line.command != Command::Qso && line.logFiles.empty()) {
        throw UsageError("--dxcc-table is read with a log: give --log=FILE, or leave it out");
    }
    // Together with the check on --needed above, this means dxcc has both options or neither:
    // "dxcc --needed" fails there and "dxcc --log=FILE" fails here.
    if (line.command == Command::Dxcc && !line.logFiles.empty() && line.needed == Needed::No) {
        throw UsageError("dxcc reads --log only with --needed: give it, or leave --log out");
    }
    // Without a frequency tune is not refused in itself, so the split has to be caught here.
    if (line.splitKilohertz && !line.tuneKilohertz) {
        throw UsageError("--split needs the frequency to listen on: tune KHZ --split=KHZ");
    }
    // Testing --needed is enough, because by now it is known to come with a log.
    if (line.modeGroup && line.command == Command::Dxcc && line.needed == Needed::No) {
        throw UsageError("dxcc's --mode is for --needed: the entities a log lacks in that mode");
    }
    // Only map is held to this. The streams and qso take a band with no log at all, and dxcc has
    // its own check below.
    if (!line.bands.empty() && line.command == Command::Map && line.logFiles.empty()) {
        throw UsageError("map's --band is for --log: the QSOs on that band");
    }
    if (line.modeGroup && line.command == Command::Map && line.logFiles.empty()) {
        throw UsageError("map's --mode is for --log: the QSOs of that mode");
    }
    // The same reasoning as for --mode: without --needed dxcc reads no log, and the band would
    // have nothing to narrow.
    if (!line.bands.empty() && line.command == Command::Dxcc && line.needed == Needed::No) {
        throw UsageError("dxcc's --band is for --needed: the entities a log lacks on that band");
    }
    return line;
}

}  // namespace beamheading
