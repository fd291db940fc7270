#include "rotctld_client.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

[[noreturn]] void badReply(const RotatorLink& link, std::string_view command, std::string_view reply) {
    std::string shown(reply.substr(0, 60));
    std::replace(shown.begin(), shown.end(), '\t', ' ');  // dump_caps' values follow a tab
    throw FatalError("the rotator daemon at " + link.address() + " answered '" + std::string(command) + "' with '" +
                     printableText(shown) + "', which is not what rotctld says");
}

// "RPRT n": n, or nothing for any other line.
std::optional<int> reportOf(std::string_view line) {
    if (!line.starts_with("RPRT ")) return std::nullopt;
    line.remove_prefix(5);
    int code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return code;
}

[[noreturn]] void refused(const RotatorLink& link, std::string_view command, int code) {
    throw FatalError("the rotator at " + link.address() + " refused '" + std::string(command) + "': RPRT " +
                     std::to_string(code) + ", " + hamlibErrorText(code));
}

double numberOf(const RotatorLink& link, std::string_view command, std::string_view line) {
    if (const std::optional<int> code = reportOf(line)) refused(link, command, *code);
    const std::optional<float> value = parseDecimal(trimBlanks(line));
    if (!value) badReply(link, command, line);
    return *value;
}

// A set command, answered by RPRT n.
void setCommand(RotatorLink& link, const std::string& command) {
    link.sendLine(command);
    const std::string reply = link.readLine();
    const std::optional<int> code = reportOf(reply);
    if (!code) badReply(link, command, reply);
    if (*code != 0) refused(link, command, *code);
}

}  // namespace

std::string hamlibErrorText(int code) {
    static constexpr const char* TEXTS[] = {"command completed successfully",
                                            "invalid parameter",
                                            "invalid configuration",
                                            "memory shortage",
                                            "feature not implemented",
                                            "communication timed out",
                                            "IO error",
                                            "internal Hamlib error",
                                            "protocol error",
                                            "command rejected by the rotator",
                                            "command performed, but argument truncated",
                                            "feature not available",
                                            "target not accessible",
                                            "communication bus error",
                                            "communication bus collision",
                                            "invalid pointer",
                                            "invalid VFO",
                                            "argument out of domain",
                                            "function deprecated",
                                            "security error",
                                            "not powered on",
                                            "limit exceeded",
                                            "access denied"};
    const long long index = -static_cast<long long>(code);
    if (index >= 0 && index < static_cast<long long>(std::size(TEXTS))) return TEXTS[index];
    return "an error Hamlib does not name";
}

AzimuthRange azimuthRangeOf(RotatorLink& link) {
    link.sendLine("\\dump_caps");
    std::optional<double> least, most;
    for (int lines = 0; lines < 10000; ++lines) {
        const std::string line = link.readLine();
        if (const std::optional<int> code = reportOf(line)) {
            if (*code != 0) refused(link, "\\dump_caps", *code);
            if (!least || !most) badReply(link, "\\dump_caps", "no Min Azimuth and Max Azimuth");
            return {*least, *most};
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view key = trimBlanks(std::string_view(line).substr(0, colon));
        const std::string_view value = std::string_view(line).substr(colon + 1);
        if (key == "Min Azimuth") least = numberOf(link, "\\dump_caps", value);
        if (key == "Max Azimuth") most = numberOf(link, "\\dump_caps", value);
    }
    badReply(link, "\\dump_caps", "a list without end");
}

double beamAzimuth(RotatorLink& link) {
    link.sendLine("p");
    const double azimuth = numberOf(link, "p", link.readLine());
    numberOf(link, "p", link.readLine());  // the elevation
    return azimuth;
}

void sendAzimuth(RotatorLink& link, double azimuth) {
    char command[64];
    const auto written = std::to_chars(command, command + sizeof command, azimuth, std::chars_format::fixed, 1);
    setCommand(link, "P " + std::string(command, written.ptr) + " 0");
}

void stopRotator(RotatorLink& link) { setCommand(link, "S"); }

std::optional<double> azimuthFor(double heading, const AzimuthRange& range, double current) {
    std::optional<double> chosen;
    // The heading itself first: of two as near, it is the one sent.
    for (const int turns : {0, -1, 1, -2, 2}) {
        const double candidate = heading + 360.0 * turns;
        if (candidate < range.least - 1e-9 || candidate > range.most + 1e-9) continue;
        if (!chosen || std::fabs(candidate - current) < std::fabs(*chosen - current)) chosen = candidate;
    }
    return chosen;
}

double headingOfAzimuth(double azimuth) {
    double heading = std::fmod(azimuth, 360.0);
    if (heading < 0) heading += 360;
    return heading >= 360 ? heading - 360 : heading;
}

}  // namespace beamheading
