/*
 * Exchanges text lines with rotctld and converts between compass headings and the azimuths a
 * rotator counts in. Replies are read in the order of the commands, so each has to be read whole
 * before the next command is sent.
 */
#include "rotctld_client.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "base/plain_numbers.h"
#include "hamlib/daemon_link.h"

namespace beamheading {

AzimuthRange azimuthRangeOf(RotatorLink& link) {
    link.sendLine("\\dump_caps");
    std::optional<double> least, most;
    // The bound ends the loop for a daemon that keeps sending lines but never the closing report.
    for (int lines = 0; lines < 10000; ++lines) {
        const std::string line = link.readLine();
        if (const std::optional<int> code = reportOf(line)) {
            if (*code != 0) refusedBy(link, "\\dump_caps", *code);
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
    // Read although unused: left waiting, it would be taken for the next command's reply.
    numberOf(link, "p", link.readLine());  // the elevation
    return azimuth;
}

void sendAzimuth(RotatorLink& link, double azimuth) {
    char command[64];
    // to_chars writes a decimal point in any locale and no closing null, so the text ends at
    // `written.ptr`.
    const auto written = std::to_chars(command, command + sizeof command, azimuth, std::chars_format::fixed, 1);
    setCommand(link, "P " + std::string(command, written.ptr) + " 0");
}

void stopRotator(RotatorLink& link) { setCommand(link, "S"); }

std::optional<double> azimuthFor(double heading, const AzimuthRange& range, double current) {
    std::optional<double> chosen;
    // The heading itself first: of two as near, it is the one sent.
    for (const int turns : {0, -1, 1, -2, 2}) {
        const double candidate = heading + 360.0 * turns;
        // The slack keeps a candidate at the range's very end despite rounding. With 0..450,
        // heading 30 and the beam at 350, both 30 and 390 pass, and 390 wins at 40 degrees away
        // against 320.
        if (candidate < range.least - 1e-9 || candidate > range.most + 1e-9) continue;
        if (!chosen || std::fabs(candidate - current) < std::fabs(*chosen - current)) chosen = candidate;
    }
    return chosen;
}

double headingOfAzimuth(double azimuth) {
    double heading = std::fmod(azimuth, 360.0);
    if (heading < 0) heading += 360;
    // A tiny negative remainder plus 360 can round to 360 itself, which becomes 0 here.
    return heading >= 360 ? heading - 360 : heading;
}

}  // namespace beamheading
