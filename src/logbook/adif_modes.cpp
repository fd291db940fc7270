/*
 * Finds the row of a mode or submode in one constant table and answers from it: ADIF's pair of
 * names, the award group or the usual report. The three public functions share rowOf(), so blanks
 * around a word and its letter case are ignored alike in each. The names handed out are views of
 * the table's own literals, which live as long as the program, so a caller may keep them after its
 * own text is gone.
 */
#include "adif_modes.h"

#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

// The scale of a row's report, which usualReport() writes as 599, 59 or -10, in this order.
enum class Report { Readability, Phone, Decibels };

struct ModeRow {
    std::string_view mode;
    std::string_view submodes;  // separated by '|'
    // Holds for the row's submodes too, as the report does: FT4 takes both from MFSK.
    std::optional<ModeGroup> group;
    Report report;
};

constexpr auto CW = ModeGroup::Cw, PHONE = ModeGroup::Phone, DATA = ModeGroup::Digital;
constexpr auto RST = Report::Readability, RS = Report::Phone, DB = Report::Decibels;

// ADIF 3.1.4's Mode enumeration, each with its submodes.
constexpr ModeRow MODES[] = {
    {"AM", "", PHONE, RS},
    {"ARDOP", "", DATA, RST},
    {"ATV", "", PHONE, RS},
    {"CHIP", "CHIP64|CHIP128", DATA, RST},
    {"CLO", "", DATA, RST},
    {"CONTESTI", "", DATA, RST},
    {"CW", "PCW", CW, RST},
    {"DIGITALVOICE", "C4FM|DMR|DSTAR|FREEDV|M17", PHONE, RS},
    {"DOMINO", "DOM-M|DOM4|DOM5|DOM8|DOM11|DOM16|DOM22|DOM44|DOM88|DOMINOEX|DOMINOF", DATA, RST},
    {"DSTAR", "", PHONE, RS},
    {"DYNAMIC", "VARA HF|VARA SATELLITE|VARA FM 1200|VARA FM 9600", DATA, RST},
    {"FAX", "", PHONE, RS},
    {"FM", "", PHONE, RS},
    {"FSK441", "", DATA, DB},
    {"FT8", "", DATA, DB},
    {"HELL", "FMHELL|FSKHELL|HELL80|HELLX5|HELLX9|HFSK|PSKHELL|SLOWHELL", DATA, RST},
    {"ISCAT", "ISCAT-A|ISCAT-B", DATA, DB},
    {"JT4", "JT4A|JT4B|JT4C|JT4D|JT4E|JT4F|JT4G", DATA, DB},
    {"JT6M", "", DATA, DB},
    {"JT9",
     "JT9-1|JT9-2|JT9-5|JT9-10|JT9-30|JT9A|JT9B|JT9C|JT9D|JT9E|JT9E FAST|JT9F|JT9F FAST|JT9G|JT9G FAST|JT9H|"
     "JT9H FAST",
     DATA, DB},
    {"JT44", "", DATA, DB},
    {"JT65", "JT65A|JT65B|JT65B2|JT65C|JT65C2", DATA, DB},
    {"MFSK",
     "FSQCALL|FST4|FST4W|FT4|JS8|JTMS|MFSK4|MFSK8|MFSK11|MFSK16|MFSK22|MFSK31|MFSK32|MFSK64|MFSK64L|MFSK128|"
     "MFSK128L|Q65",
     DATA, DB},
    {"MSK144", "", DATA, DB},
    {"MT63", "", DATA, RST},
    {"OLIVIA", "OLIVIA 4/125|OLIVIA 4/250|OLIVIA 8/250|OLIVIA 8/500|OLIVIA 16/500|OLIVIA 16/1000|OLIVIA 32/1000", DATA,
     RST},
    {"OPERA", "OPERA-BEACON|OPERA-QSO", DATA, DB},
    {"PAC", "PAC2|PAC3|PAC4", DATA, RST},
    {"PAX", "PAX2", DATA, RST},
    {"PKT", "", DATA, RST},
    {"PSK",
     "8PSK125|8PSK125F|8PSK125FL|8PSK250|8PSK250F|8PSK250FL|8PSK500|8PSK500F|8PSK1000|8PSK1000F|8PSK1200F|FSK31|"
     "PSK10|PSK31|PSK63|PSK63F|PSK63RC4|PSK63RC5|PSK63RC10|PSK63RC20|PSK63RC32|PSK125|PSK125C12|PSK125R|"
     "PSK125RC10|PSK125RC12|PSK125RC16|PSK125RC4|PSK125RC5|PSK250|PSK250C6|PSK250R|PSK250RC2|PSK250RC3|PSK250RC5|"
     "PSK250RC6|PSK250RC7|PSK500|PSK500C2|PSK500C4|PSK500R|PSK500RC2|PSK500RC3|PSK500RC4|PSK800C2|PSK800RC2|"
     "PSK1000|PSK1000C2|PSK1000R|PSK1000RC2|PSKAM10|PSKAM31|PSKAM50|PSKFEC31|QPSK31|QPSK63|QPSK125|QPSK250|"
     "QPSK500|SIM31",
     DATA, RST},
    {"PSK2K", "", DATA, RST},
    {"Q15", "", DATA, RST},
    {"QRA64", "QRA64A|QRA64B|QRA64C|QRA64D|QRA64E", DATA, DB},
    {"ROS", "ROS-EME|ROS-HF|ROS-MF", DATA, DB},
    {"RTTY", "ASCI", DATA, RST},
    {"RTTYM", "", DATA, RST},
    {"SSB", "LSB|USB", PHONE, RS},
    {"SSTV", "", PHONE, RS},
    {"T10", "", DATA, RST},
    {"THOR", "THOR-M|THOR4|THOR5|THOR8|THOR11|THOR16|THOR22|THOR25X4|THOR50X1|THOR50X2|THOR100", DATA, RST},
    {"THRB", "THRBX|THRBX1|THRBX2|THRBX4|THROB1|THROB2|THROB4", DATA, RST},
    {"TOR", "AMTORFEC|GTOR|NAVTEX|SITORB", DATA, RST},
    {"V4", "", DATA, RST},
    {"VOI", "", DATA, RST},
    {"WINMOR", "", DATA, RST},
    {"WSPR", "", DATA, DB},
};

// The row is one of MODES and not null; submode is empty when the word named the mode itself.
struct Found {
    const ModeRow* row;
    std::string_view submode;
};

// The row of a mode, or of the mode whose submode `word` is. A mode goes
// before a submode of the same name (DSTAR).
std::optional<Found> rowOf(std::string_view word) {
    word = trimBlanks(word);
    if (word.empty()) return std::nullopt;
    // Modes are searched through the whole table before any submode. In a single pass "DSTAR"
    // would stop at DIGITALVOICE, which lists it and stands above DSTAR's own row.
    for (const ModeRow& row : MODES) {
        if (sameIgnoringCase(word, row.mode)) return Found{&row, {}};
    }
    for (const ModeRow& row : MODES) {
        for (std::size_t at = 0; at < row.submodes.size();) {
            // The last submode has no bar after it, so the row's end stands in. In "LSB|USB" the
            // first bar is at 3, giving LSB; from 4 none is found, the end is 7, giving USB; then
            // 8 ends the loop.
            const std::size_t bar = std::min(row.submodes.find('|', at), row.submodes.size());
            const std::string_view submode = row.submodes.substr(at, bar - at);
            // The whole name must match, so "JT9" is no match for "JT9-1". What is returned is the
            // table's spelling, not the log's.
            if (sameIgnoringCase(word, submode)) return Found{&row, submode};
            at = bar + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<AdifMode> adifModeNamed(std::string_view word) {
    const std::optional<Found> found = rowOf(word);
    if (!found) return std::nullopt;
    // "ft4" gives MFSK and FT4; "cw" gives CW and an empty submode.
    return AdifMode{found->row->mode, found->submode};
}

std::optional<ModeGroup> adifModeGroup(std::string_view mode) {
    const std::optional<Found> found = rowOf(mode);
    return found ? found->row->group : std::nullopt;
}

// Goes by the mode alone and leaves the submode unread, since a row has one report for all of its
// submodes. A mode the table lacks gets 599.
std::string_view usualReport(const AdifMode& mode) {
    const std::optional<Found> found = rowOf(mode.mode);
    const Report report = found ? found->row->report : RST;
    return report == DB ? "-10" : report == RS ? "59" : "599";
}

}  // namespace beamheading
