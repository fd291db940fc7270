/*
 * Settles a spot's mode in two steps: modeNamedIn looks for a mode word in the comment, and when
 * there is none bandPlanMode takes the first segment holding the frequency, else SSB. hamlibModeOf
 * then turns a mode and its frequency into the radio's word. Nothing here keeps state: the tables
 * are constant, and the names returned are views of string literals.
 */
#include "band_plan.h"

#include <cmath>

#include "base/text_columns.h"

namespace beamheading {

namespace {

// hamlibModeOf compares these names as text, so a changed spelling of FM, AM or RTTY changes what
// it returns.
constexpr Mode CW{"CW", ModeGroup::Cw};
constexpr Mode SSB{"SSB", ModeGroup::Phone};
constexpr Mode FM{"FM", ModeGroup::Phone};
constexpr Mode AM{"AM", ModeGroup::Phone};
constexpr Mode FT8{"FT8", ModeGroup::Digital};
constexpr Mode FT4{"FT4", ModeGroup::Digital};
constexpr Mode RTTY{"RTTY", ModeGroup::Digital};
constexpr Mode PSK{"PSK", ModeGroup::Digital};
constexpr Mode JT65{"JT65", ModeGroup::Digital};
constexpr Mode DATA{"DATA", ModeGroup::Digital};

// The words of comments that name a mode, and what they name.
struct ModeWord {
    std::string_view word;
    Mode mode;
};
// Words are compared whole, so PSK31 and PSK63 need entries beside PSK. USB and LSB both become
// SSB; the sideband is chosen later from the frequency alone.
constexpr ModeWord MODE_WORDS[] = {
    {"CW", CW},     {"SSB", SSB},   {"USB", SSB},     {"LSB", SSB},   {"FM", FM},       {"AM", AM},
    {"FT8", FT8},   {"FT4", FT4},   {"RTTY", RTTY},   {"PSK", PSK},   {"PSK31", PSK},   {"PSK63", PSK},
    {"BPSK", PSK},  {"JT65", JT65}, {"JT9", DATA},    {"JS8", DATA},  {"MSK144", DATA}, {"Q65", DATA},
    {"FST4", DATA}, {"SSTV", DATA}, {"OLIVIA", DATA}, {"MFSK", DATA}, {"DIGI", DATA},   {"DATA", DATA},
};

// A span of a band and its use; the first that holds the frequency decides.
struct Segment {
    // The span includes from but not to. Where spans overlap the earlier entry wins: 3575.7 is
    // FT8, not FT4, and 1841 is FT8 although the DATA span from 1838 holds it too, so the calling
    // frequencies must stay ahead of the wide parts.
    double from, to;  // kHz
    Mode mode;
};
// The digital calling frequencies, 3 kHz wide from the dial (the signals
// lie above it), then each band's CW, data and phone parts.
constexpr Segment SEGMENTS[] = {
    {1840, 1843, FT8},     {3573, 3576, FT8},     {3575.5, 3578.5, FT4}, {5357, 5360, FT8},    {7074, 7077, FT8},
    {7047.5, 7050.5, FT4}, {10136, 10139, FT8},   {10140, 10143, FT4},   {14074, 14077, FT8},  {14080, 14083, FT4},
    {18100, 18103, FT8},   {18104, 18107, FT4},   {21074, 21077, FT8},   {21140, 21143, FT4},  {24915, 24918, FT8},
    {24919, 24922, FT4},   {28074, 28077, FT8},   {28180, 28183, FT4},   {50313, 50316, FT8},  {50318, 50321, FT4},
    {144174, 144177, FT8}, {432174, 432177, FT8}, {1800, 1838, CW},      {1838, 1843, DATA},   {3500, 3570, CW},
    {3570, 3600, DATA},    {5351.5, 5354, CW},    {7000, 7040, CW},      {7040, 7050, DATA},   {10100, 10130, CW},
    {10130, 10150, DATA},  {14000, 14070, CW},    {14070, 14099, DATA},  {14099, 14101, CW},   {18068, 18095, CW},
    {18095, 18110, DATA},  {21000, 21070, CW},    {21070, 21150, DATA},  {24890, 24915, CW},   {24915, 24930, DATA},
    {28000, 28070, CW},    {28070, 28300, DATA},  {29000, 29200, AM},    {29500, 29700, FM},   {50000, 50100, CW},
    {50300, 50350, DATA},  {51000, 54000, FM},    {70000, 70100, CW},    {70250, 70500, FM},   {144000, 144150, CW},
    {144400, 144500, CW},  {144500, 148000, FM},  {432000, 432100, CW},  {420000, 432000, FM}, {432400, 450000, FM},
};

// Anything but an ASCII letter or digit splits words: FT-8 reads as FT and 8 and names no mode.
bool isWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::optional<Mode> modeNamedIn(std::string_view comment) {
    for (std::size_t at = 0; at < comment.size();) {
        while (at < comment.size() && !isWordCharacter(comment[at])) ++at;
        // After trailing punctuation at is already the end: the word is empty, matches nothing,
        // and the loop stops.
        std::size_t end = at;
        while (end < comment.size() && isWordCharacter(comment[end])) ++end;
        const std::string_view word = comment.substr(at, end - at);
        for (const ModeWord& named : MODE_WORDS) {
            if (sameIgnoringCase(word, named.word)) return named.mode;
        }
        at = end;
    }
    return std::nullopt;
}

Mode bandPlanMode(double kilohertz) {
    for (const Segment& segment : SEGMENTS) {
        if (kilohertz >= segment.from && kilohertz < segment.to) return segment.mode;
    }
    // Reached in the gaps between segments, such as 14200, and outside the bands as well.
    return SSB;
}

Mode spotMode(std::string_view comment, double kilohertz) {
    const std::optional<Mode> named = modeNamedIn(comment);
    // The comment outranks the plan: CW named at 14074 stays CW, not FT8.
    return named ? *named : bandPlanMode(kilohertz);
}

std::optional<ModeGroup> modeGroupNamed(std::string_view name) {
    if (sameIgnoringCase(name, "cw")) return ModeGroup::Cw;
    if (sameIgnoringCase(name, "phone")) return ModeGroup::Phone;
    if (sameIgnoringCase(name, "digital")) return ModeGroup::Digital;
    return std::nullopt;
}

std::string_view modeGroupName(ModeGroup group) {
    return group == ModeGroup::Cw ? "cw" : group == ModeGroup::Phone ? "phone" : "digital";
}

std::string_view hamlibModeOf(const Mode& mode, double kilohertz) {
    if (mode.group == ModeGroup::Cw) return "CW";
    if (mode.name == "FM") return "FM";
    if (mode.name == "AM") return "AM";
    // RTTY belongs to the digital group, so it must be picked out before the group test below.
    if (mode.name == "RTTY") return "RTTY";
    if (mode.group == ModeGroup::Digital) return "PKTUSB";
    // Must come before the 10 MHz rule, which would make 5371 LSB.
    if (kilohertz >= 5250 && kilohertz <= 5450) return "USB";  // the 60 m channels are worked on USB
    return kilohertz < 10000 ? "LSB" : "USB";
}

}  // namespace beamheading
