/*
 * Sets and reads a radio's frequency, mode, split and transmit state through a rigctld daemon, one
 * text line at a time. Setters hand a finished command to setCommand; readers send a letter and
 * take the reply lines themselves, checking each for an error report before using it as a value.
 * The link is shared by all calls, so a reader has to take its whole reply before the next command
 * goes out.
 */
#include "rigctld_client.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "bands/band_plan.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

// A whole number of a reply line (Hz, a passband), read exactly: a float
// would round 144.174 MHz.
double wholeOf(const RigLink& link, std::string_view command, std::string_view line) {
    // A refused read answers with a report in place of the value, so that is looked for before
    // parsing.
    if (const std::optional<int> code = reportOf(line)) refusedBy(link, command, *code);
    const std::string_view text = trimBlanks(line);
    double value = 0;
    // The number must use up the whole trimmed line, and since from_chars also accepts inf and
    // nan, finiteness is checked too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        badReply(link, command, line);
    return value;
}

}  // namespace

bool isHamlibMode(std::string_view mode) {
    static constexpr std::string_view MODES[] = {
        "USB",     "LSB",     "CW", "CWR", "RTTY", "RTTYR", "AM",  "FM",  "WFM",   "AMS",  "PKTLSB", "PKTUSB", "PKTFM",
        "ECSSUSB", "ECSSLSB", "FA", "SAM", "SAL",  "SAH",   "DSB", "FMN", "PKTAM", "C4FM", "DD",     "IQ"};
    return std::find(std::begin(MODES), std::end(MODES), mode) != std::end(MODES);
}

// The order decides: Hamlib's own name is taken as it stands, and a spot's word is translated with
// the frequency's help only after that fails.
std::optional<std::string> rigModeFor(std::optional<std::string_view> asked, double kilohertz) {
    if (!asked) return std::string(hamlibModeOf(bandPlanMode(kilohertz), kilohertz));
    const std::string mode = upperAsciiText(asked->substr(0, 16));
    if (isHamlibMode(mode)) return mode;
    // A spot's mode word, whole: nothing else rides along to the daemon.
    if (mode.empty() || mode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // A word cut at 16 characters above is still longer than 12, so a shortened text can't pass as
    // a mode.
    if (const std::optional<Mode> named = modeNamedIn(mode); named && mode.size() <= 12) {
        return std::string(hamlibModeOf(*named, kilohertz));
    }
    return std::nullopt;
}

std::unique_ptr<RigLink> connectToRig(const std::string& address, double timeoutSeconds, Network& network) {
    return connectToDaemon(network, address, timeoutSeconds, RIGCTLD);
}

void setFrequency(RigLink& link, double kilohertz) {
    // Kilohertz become whole hertz, rounded rather than cut: 14074 gives 14074000.
    const long long hertz = std::llround(kilohertz * 1000);
    setCommand(link, "F " + std::to_string(hertz));
}

void setMode(RigLink& link, std::string_view mode) { setCommand(link, "M " + std::string(mode) + " 0"); }

void setSplit(RigLink& link, std::optional<double> kilohertz) {
    if (!kilohertz) return setCommand(link, "S 0 VFOA");
    // VFOB is made the transmit side first, then given its frequency.
    setCommand(link, "S 1 VFOB");
    setCommand(link, "I " + std::to_string(std::llround(*kilohertz * 1000)));
}

RigReading readRig(RigLink& link) {
    RigReading reading{};
    link.sendLine("f");
    reading.kilohertz = wholeOf(link, "f", link.readLine()) / 1000;
    link.sendLine("m");
    const std::string mode = link.readLine();
    // A refusal is a single line, so it must be caught before waiting for the passband line.
    if (const std::optional<int> code = reportOf(mode)) refusedBy(link, "m", *code);
    if (mode.empty() || mode.size() > 16 ||
        mode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") != std::string::npos) {
        badReply(link, "m", mode);
    }
    reading.mode = mode;
    reading.passbandHz = static_cast<long>(wholeOf(link, "m", link.readLine()));
    return reading;
}

bool isTransmitting(RigLink& link) {
    link.sendLine("t");
    const std::string reply = link.readLine();
    // A rig that can't say (Hamlib's dummy among them) is taken as receiving.
    const std::optional<int> code = reportOf(reply);
    if (code && (*code == -4 || *code == -11)) return false;
    // Other error codes are still refused inside wholeOf; any nonzero PTT value counts as
    // transmitting.
    return wholeOf(link, "t", reply) != 0;
}

}  // namespace beamheading
