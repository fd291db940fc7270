// ADIF's ADI form, rule by rule; the entities a log has worked and
// confirmed, from DXCC numbers and from calls; the needed list against one
// worked out by hand; log and dxcc --needed through the commands.

#include "logbook/adif.h"

#include <fstream>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command_lines.h"
#include "commands/commands.h"
#include "console_doubles.h"
#include "country_fixture.h"
#include "logbook/adif_modes.h"
#include "logbook/log_summary.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::MemoryFileSystem;
using testing::TestConsole;

struct Read {
    std::vector<QsoRecord> records;
    std::vector<std::string> faults;
};

// Read a piece of `piece` bytes at a time, as a file is.
Read readText(const std::string& text, std::size_t piece = 7) {
    Read read;
    std::size_t at = 0;
    readAdif(
        [&](char* into, std::size_t most) {
            const std::size_t n = std::min({most, piece, text.size() - at});
            std::copy_n(text.data() + at, n, into);
            at += n;
            return n;
        },
        [&](const QsoRecord& record) { read.records.push_back(record); },
        [&](const AdifFault& fault) { read.faults.push_back(std::to_string(fault.record) + ": " + fault.what); });
    return read;
}

std::vector<std::string> callsOf(const Read& read) {
    std::vector<std::string> calls;
    for (const QsoRecord& record : read.records) calls.push_back(record.call);
    return calls;
}

TEST(AdifReading, EachRuleOfTheFormat) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
        // A header; names in any case; a type; comments between fields; CRLF and LF.
        const Read read = readText(
            "Log of W9XYZ <ADIF_VER:5>3.1.4\r\n<EOH>\r\n"
            "<CALL:6>JA1ABC <Band:3>20m <qsl_rcvd:1>Y<EOR>\r\n"
            "a comment <call:5:S>DL1AB<FREQ:6:N>14.025 <eor>\n"
            "<CALL:4>EA8Z<BAND:3>20m",  // the last record without its <EOR>
            piece);
        EXPECT_THAT(callsOf(read), ElementsAre("JA1ABC", "DL1AB", "EA8Z")) << piece;
        EXPECT_TRUE(read.faults.empty());
        ASSERT_EQ(read.records.size(), 3u);
        EXPECT_EQ(read.records[0].band, "20m");
        EXPECT_EQ(read.records[0].qslReceived, "Y");
        EXPECT_EQ(read.records[1].frequency, "14.025");
    }
    // No header: the first field begins the first record.
    EXPECT_THAT(callsOf(readText("<CALL:4>W1AW<EOR><CALL:4>K1XX<EOR>")), ElementsAre("W1AW", "K1XX"));
    // A value holding '<' and '>' is taken by its length.
    EXPECT_EQ(readText("<CALL:4>W1AW<NAME:5>a<b>c<EOR>").records.size(), 1u);
}

TEST(AdifReading, ABadRecordIsSaidAndTheRestRead) {
    const Read read = readText(
        "<EOH>"
        "<CALL:6>JA1ABC<EOR>"
        "<CALL:5>VP8XY<COMMENT:41>runs past the end<EOR>"
        "<CALL:x>DL1AB<EOR>"
        "<CALL:4>W1AW<NOTES:3abc<EOR>"
        "<BAND:3>20m<EOR>"
        "<CALL:4>K1XX<EOR>");
    EXPECT_THAT(callsOf(read), ElementsAre("JA1ABC", "K1XX"));
    EXPECT_THAT(read.faults,
                ElementsAre("2: the field <COMMENT:41> runs past the record's end",
                            "3: the field <CALL:x> has no length ADIF reads",
                            "4: the field <NOTES:3abc is never closed by '>'", "5: the record has no CALL"));
}

// The length decides, whatever the data says: an <EOR> inside a comment is
// the comment's. A header without its <EOH> ends at the first field of a
// record, and that is said; the records are read.
TEST(AdifReading, TheLengthDecidesAndAHeaderWithoutItsEndIsSaid) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
        const Read read = readText(
            "<CALL:6>JA1ABC <BAND:3>20m <COMMENT:12>tnx <EOR> fb <QSL_RCVD:1>Y <EOR>\n"
            "<CALL:4>W1AW <COMMENT:5><EOR> <EOR>",
            piece);
        ASSERT_EQ(read.records.size(), 2u) << piece;
        EXPECT_EQ(read.records[0].qslReceived, "Y");
        EXPECT_TRUE(read.faults.empty()) << read.faults.front();
    }
    const Read headless =
        readText("Log of W9XYZ, made by hand\n<ADIF_VER:5>3.1.4 <CALL:6>JA1ABC <EOR>\n<CALL:4>W1AW <EOR>");
    EXPECT_THAT(callsOf(headless), ElementsAre("JA1ABC", "W1AW"));
    EXPECT_THAT(headless.faults, ElementsAre("0: the header has no <EOH>; the records are read from the first field "
                                             "of one (<CALL>)"));
}

// Two exports joined with cat: the first's last record, without its <EOR>,
// is ended by the second's header, kept and said; the second's header read
// as a header, in pieces of any size.
TEST(AdifReading, AHeaderAmongTheRecordsEndsTheRecordBeforeIt) {
    const std::string first = "<ADIF_VER:5>3.1.0<EOH>\n<CALL:5>K1ABC<EOR>\n<CALL:6>JA1ABC<BAND:3>20m\n";
    for (const std::string& second : {std::string("Made by X\n<ADIF_VER:5>3.1.0 <PROGRAMID:1>X<EOH>\n"),
                                      std::string("<ADIF_VER:5>3.1.0<EOH>"), std::string("<EOH>")}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{1} << 16}) {
            const Read read = readText(first + second + "<CALL:6>VK6AAA<EOR>\n", piece);
            EXPECT_THAT(callsOf(read), ElementsAre("K1ABC", "JA1ABC", "VK6AAA")) << second;
            EXPECT_EQ(read.records[1].band, "20m");
            EXPECT_THAT(read.faults,
                        ElementsAre("0: record 2 had no <EOR> before a header among the records; it is kept"))
                << second;
        }
    }
    // A header after ended records is no fault.
    EXPECT_TRUE(readText("<CALL:5>K1ABC<EOR><ADIF_VER:5>3.1.0<EOH><CALL:4>W1AW<EOR>").faults.empty());
}

TEST(AdifReading, AUtf8LogThatCountsCharactersIsReadAsMeant) {
    // "DLö1" is 4 characters and 5 bytes: one logger writes 5, another 4.
    // However the file comes in pieces, the value is the same: no piece
    // ends where the bytes would and the characters are not yet read.
    // "DLé é" (5 characters, 7 bytes) ends in a character a piece can cut.
    const struct {
        std::string field, call;
    } cases[] = {{"<CALL:5>DL\xc3\xb6"
                  "1",
                  "DL\xc3\xb6"
                  "1"},
                 {"<CALL:4>DL\xc3\xb6"
                  "1",
                  "DL\xc3\xb6"
                  "1"},
                 {"<CALL:5>DL\xc3\xa9 \xc3\xa9", "DL\xc3\xa9 \xc3\xa9"}};
    for (const auto& [field, call] : cases) {
        for (std::size_t piece = 1; piece <= 24; ++piece) {
            const Read read = readText(field + "<BAND:3>20m<EOR>", piece);
            ASSERT_EQ(read.records.size(), 1u) << field << " " << piece;
            EXPECT_EQ(read.records[0].call, call) << field << " " << piece;
            EXPECT_EQ(read.records[0].band, "20m") << field;
            EXPECT_TRUE(read.faults.empty()) << read.faults.front();
        }
    }
}

const std::string DXCC_TABLE =
    "# number|name|deleted|primary prefix\n"
    "110|Hawaii||KH6\n"
    "291|United States||K\n"
    "281|Spain||EA\n"
    "21|Balearic Islands||EA6\n"
    "6|Alaska||KL\n"
    "256|Madeira Islands||CT3\n"
    "154|Yemen Arab Republic|D|\n";

const std::string LOG =
    "<EOH>\n"
    "<CALL:6>EA1ABC<BAND:3>20m<QSL_RCVD:1>Y<DXCC:3>281<EOR>\n"
    "<CALL:5>KH6XX<BAND:3>40m<DXCC:3>110<EOR>\n"
    "<CALL:5>K1ABC<BAND:3>20m<DXCC:3>110<LOTW_QSL_RCVD:1>Y<EOR>\n";

using testing::linesOf;

MemoryFileSystem logFolder(bool numberTable) {
    MemoryFileSystem files = testing::folderWith(testing::SAMPLE_TABLE);
    files.files["cty.dat"] = testing::COUNTRY_FIXTURE;
    files.files["log.adi"] = LOG;
    if (numberTable) files.files["dxcc.dat"] = DXCC_TABLE;
    return files;
}

// A fresh country file may name another prefix primary (W for the USA):
// the table's number still finds its entity, by name; one found in neither
// is said once, not only with --verbose.
TEST(LogSummary, TheNumberTableMatchedByNameWhereThePrefixDiffers) {
    MemoryFileSystem files = logFolder(true);
    std::string country = testing::COUNTRY_FIXTURE;
    const std::size_t us = country.find("5.0:  K:");
    ASSERT_NE(us, std::string::npos);
    country.replace(us, 8, "5.0:  W:");
    files.files["cty.dat"] = country;
    files.files["dxcc.dat"] = DXCC_TABLE + "999|Nowhere Island||XX9\n";
    // Its number says the USA, its call Hawaii: the number decides.
    files.files["us.adi"] = "<EOH><CALL:5>KH6XX<BAND:3>20m<MODE:2>CW<DXCC:3>291<EOR>";
    std::vector<std::string> notes;
    const std::vector<std::string> lines = linesOf(files, {"log", "us.adi", "--dxcc-table=dxcc.dat"}, &notes);
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("W      United States ")));
    EXPECT_THAT(::testing::PrintToString(lines), ::testing::Not(HasSubstr("Hawaii")));
    EXPECT_THAT(notes, ::testing::Contains("dxcc.dat: 1 entities in no entity of cty.dat (999 Nowhere Island): "
                                           "their QSOs go by the call"));
}

// A band however a logger writes it: padded with blanks, or only as FREQ
// (MHz, with a comma for the point, or kHz where that falls in a band); a
// QSO whose band can't be known counts for its entity only, said in the totals.
TEST(LogSummary, ABandPaddedOrByItsFrequency) {
    MemoryFileSystem files = logFolder(false);
    const struct {
        const char* fields;
        const char* band;  // "": none
    } cases[] = {
        {"<BAND:4> 20m", "20m"},   {"<BAND:4>40m ", "40m"},  {"<FREQ:6>14,025", "20m"},
        {"<FREQ:6>7.0255", "40m"}, {"<FREQ:5>21025", "15m"}, {"<FREQ:4>9999", ""},
    };
    for (const auto& c : cases) {
        files.files["one.adi"] = std::string("<EOH><CALL:5>K1ABC") + c.fields + "<DXCC:4>291 <EOR>";
        const std::vector<std::string> lines = linesOf(files, {"log", "one.adi"});
        const std::string all = ::testing::PrintToString(lines);
        if (*c.band == '\0') {
            EXPECT_THAT(lines.back(), HasSubstr("1 QSOs, 1 of no band")) << c.fields;
        } else {
            EXPECT_THAT(lines.back(), ::testing::Not(HasSubstr("no band"))) << c.fields;
            EXPECT_THAT(all, HasSubstr("United States")) << c.fields;
        }
    }
}

// Whatever bands a log has, its table fits 80 columns, the totals' labels
// whole.
TEST(LogSummary, EveryBandWithinEightyColumns) {
    MemoryFileSystem files = logFolder(false);
    std::string log = "<EOH>";
    for (const std::string_view band : LOG_BANDS)
        log += "<CALL:5>K1ABC<BAND:" + std::to_string(band.size()) + ">" + std::string(band) + "<EOR>";
    files.files["every.adi"] = log;
    const std::vector<std::string> lines = linesOf(files, {"log", "every.adi"});
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("Total worked ")));
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("Total confirmed ")));
}

// What an award manager reads: V confirms as Y does; DXCC 0 is no entity,
// whatever the call; 2 m has its column; with --band, worked and confirmed
// both count that band only.
TEST(LogSummary, VerifiedNoEntityVhfAndOneRuleForABand) {
    MemoryFileSystem files = logFolder(false);
    files.files["award.adi"] =
        "<EOH>"
        "<CALL:6>EA1ABC<BAND:3>20m<QSL_RCVD:1>V<EOR>"
        "<CALL:5>NP3L<BAND:3>20m<DXCC:1>0<EOR>"
        "<CALL:5>K1ABC<BAND:2>2m<EOR>"
        "<CALL:5>KH6XX<BAND:3>20m<EOR>"
        "<CALL:5>KH6YY<BAND:3>40m<LOTW_QSL_RCVD:1>V<EOR>";
    const std::vector<std::string> lines = linesOf(files, {"log", "award.adi"});
    const std::string all = ::testing::PrintToString(lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[1], ::testing::EndsWith("  12  10   6   2")) << "a column for 2 m, none for 4 m or 70 cm";
    EXPECT_THAT(all, HasSubstr("EA     Spain "));
    EXPECT_THAT(lines.back(), HasSubstr("3 entities worked, 2 confirmed; 5 QSOs, 1 of no entity"));
    bool k = false;
    for (const std::string& line : lines) {
        if (line.starts_with("K      ")) {
            k = true;
            EXPECT_THAT(line, ::testing::EndsWith("   .   W")) << "worked on 2 m";
        }
    }
    EXPECT_TRUE(k) << all;
    // Worked on 20 m, confirmed only on 40 m: not confirmed on 20 m.
    const std::vector<std::string> twenty = linesOf(files, {"log", "award.adi", "--band=20m"});
    EXPECT_EQ(twenty.back(), "2 entities worked, 1 confirmed; 5 QSOs, 1 of no entity");
}

TEST(LogSummary, TheDxccNumberDecidesWhereATableIsAtHandAndTheCallOtherwise) {
    // K1ABC logged with Hawaii's number: Hawaii by the number, the United States by the call.
    for (const bool table : {true, false}) {
        MemoryFileSystem files = logFolder(table);
        std::vector<std::string> notes;
        std::vector<std::string_view> words{"log", "log.adi", "--verbose"};
        if (table) words.push_back("--dxcc-table=dxcc.dat");
        const std::vector<std::string> lines = linesOf(files, words, &notes);
        const std::string all = ::testing::PrintToString(lines);
        if (table) {
            EXPECT_THAT(lines, ::testing::Contains(
                                   "KH6    Hawaii                     OC   .   .   .   W   .   C   .   .   .   .   ."));
            EXPECT_THAT(all, ::testing::Not(HasSubstr("United States")));
            EXPECT_THAT(notes, ::testing::Contains(HasSubstr("3 QSOs by their DXCC number, of 0 by their call")));
        } else {
            EXPECT_THAT(lines, ::testing::Contains(
                                   "K      United States              NA   .   .   .   .   .   C   .   .   .   .   ."));
            EXPECT_THAT(notes, ::testing::Contains(HasSubstr("by the call")));
        }
        EXPECT_THAT(notes, ::testing::Contains("3 QSOs have no MODE: counted for the entity and band, for no mode"));
        EXPECT_EQ(lines.back(),
                  table ? "2 entities worked, 2 confirmed; 3 QSOs" : "3 entities worked, 2 confirmed; 3 QSOs");
    }
}

// A deleted entity's QSO counts for it, apart: never for the current entity
// its call's prefix now belongs to. DXCC 154 is the Yemen Arab Republic.
TEST(LogSummary, ADeletedEntityCountsApart) {
    MemoryFileSystem files = logFolder(true);
    files.files["old.adi"] =
        "<CALL:6>EA1ABC<BAND:3>20m<DXCC:3>281<QSL_RCVD:1>Y<EOR>"
        "<CALL:6>4W1ABC<BAND:3>20m<DXCC:3>154<QSL_RCVD:1>Y<EOR>";
    const std::vector<std::string> lines = linesOf(files, {"log", "old.adi", "--dxcc-table=dxcc.dat"});
    EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("(del)  Yemen Arab Republic  ")));
    EXPECT_EQ(lines.back(), "1 entities worked, 1 confirmed; 2 with the deleted; 2 QSOs");
    const std::vector<std::string> needed =
        linesOf(files, {"dxcc", "--log=old.adi", "--needed", "--dxcc-table=dxcc.dat"});
    EXPECT_EQ(needed.back(), "5 needed of 6 current; 1 deleted worked");
    // The # column is the DXCC number where the table has one.
    EXPECT_THAT(needed, ::testing::Contains(::testing::StartsWith("  21 EA6    Balearic Islands")));
}

// The table the program ships: every current DXCC number an entity of the
// country file it ships, each entity once; the deleted ones apart.
TEST(LogSummary, TheShippedNumbersCoverEveryCurrentEntity) {
    std::ifstream in(std::string(BEAMHEADING_DATA_DIR) + "/dxcc.dat", std::ios::binary);
    std::ifstream cty(std::string(BEAMHEADING_DATA_DIR) + "/cty.dat", std::ios::binary);
    std::ostringstream tableText, country;
    tableText << in.rdbuf();
    country << cty.rdbuf();
    std::istringstream table(tableText.str());
    const CountryFile file = parseCountryFile(country.str(), "cty.dat");
    std::set<std::string> dxcc;
    for (const Entity& entity : file.entities) {
        if (entity.dxcc) dxcc.insert(entity.primaryPrefix);
    }
    std::set<std::string> named;
    int current = 0, deleted = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
        ASSERT_NE(c, std::string::npos) << line;
        if (line.substr(b + 1, c - b - 1) == "D") {
            ++deleted;
            continue;
        }
        ++current;
        const std::string prefix = line.substr(c + 1);
        EXPECT_TRUE(dxcc.contains(prefix)) << line;
        EXPECT_TRUE(named.insert(prefix).second) << "an entity twice: " << line;
    }
    EXPECT_EQ(current, 340);
    EXPECT_EQ(deleted, 62);
    EXPECT_EQ(named, dxcc);
    // Their numbers decide: K6ABC logged as Hawaii's 110, 4W1ABC as 154.
    MemoryFileSystem files = logFolder(false);
    files.files["cty.dat"] = country.str();
    files.files["dxcc.dat"] = tableText.str();
    files.files["n.adi"] = "<CALL:5>K6ABC<BAND:3>20m<DXCC:3>110<EOR><CALL:6>KH6ABC<BAND:3>20m<DXCC:3>291<EOR>";
    const std::string all = ::testing::PrintToString(linesOf(files, {"log", "n.adi", "--dxcc-table=dxcc.dat"}));
    EXPECT_THAT(all, HasSubstr("KH6    Hawaii"));
    EXPECT_THAT(all, HasSubstr("K      United States of America"));
}

// DXCC by mode, as the award groups ADIF's modes: CW, phone, digital.
TEST(LogSummary, ByMode) {
    MemoryFileSystem files = logFolder(false);
    files.files["modes.adi"] =
        "<CALL:6>EA1ABC<BAND:3>20m<MODE:2>CW<EOR>"
        "<CALL:5>KH6XX<BAND:3>20m<MODE:3>SSB<EOR>"
        "<CALL:5>KH6YY<BAND:3>20m<MODE:3>FT8<EOR>";
    EXPECT_EQ(linesOf(files, {"log", "modes.adi", "--mode=cw"}).back(), "1 entities worked, 0 confirmed; 1 QSOs");
    EXPECT_EQ(linesOf(files, {"log", "modes.adi", "--mode=digital"}).back(), "1 entities worked, 0 confirmed; 1 QSOs");
    EXPECT_EQ(linesOf(files, {"log", "modes.adi", "--mode=phone"}).back(), "1 entities worked, 0 confirmed; 1 QSOs");
    const std::vector<std::string> cwNeeded = linesOf(files, {"dxcc", "--log=modes.adi", "--needed", "--mode=cw"});
    EXPECT_THAT(::testing::PrintToString(cwNeeded), HasSubstr("Hawaii")) << "worked in phone and data only";
}

// ADIF's modes and submodes, the group the award credits each to, and the
// report usually given; a mode ADIF doesn't define is in no group.
TEST(AdifModes, EachModeItsGroupAndItsUsualReport) {
    const struct {
        const char* word;
        const char* mode;
        const char* submode;
        std::optional<ModeGroup> group;
        const char* report;
    } cases[] = {
        {"CW", "CW", "", ModeGroup::Cw, "599"},
        {"ssb", "SSB", "", ModeGroup::Phone, "59"},
        {"USB", "SSB", "USB", ModeGroup::Phone, "59"},  // an old log's MODE
        {"AM", "AM", "", ModeGroup::Phone, "59"},
        {"FM", "FM", "", ModeGroup::Phone, "59"},
        {"C4FM", "DIGITALVOICE", "C4FM", ModeGroup::Phone, "59"},
        {"DSTAR", "DSTAR", "", ModeGroup::Phone, "59"},  // a mode before the submode of that name
        {"SSTV", "SSTV", "", ModeGroup::Phone, "59"},    // the image modes count as phone
        {"FAX", "FAX", "", ModeGroup::Phone, "59"},
        {"ATV", "ATV", "", ModeGroup::Phone, "59"},
        {"FT8", "FT8", "", ModeGroup::Digital, "-10"},
        {"ft4", "MFSK", "FT4", ModeGroup::Digital, "-10"},
        {"Q65", "MFSK", "Q65", ModeGroup::Digital, "-10"},
        {"RTTY", "RTTY", "", ModeGroup::Digital, "599"},
        {"PSK31", "PSK", "PSK31", ModeGroup::Digital, "599"},
        {"olivia 8/250", "OLIVIA", "OLIVIA 8/250", ModeGroup::Digital, "599"},
        {"JT65", "JT65", "", ModeGroup::Digital, "-10"},
    };
    for (const auto& c : cases) {
        const std::optional<AdifMode> mode = adifModeNamed(c.word);
        ASSERT_TRUE(mode) << c.word;
        EXPECT_EQ(mode->mode, c.mode) << c.word;
        EXPECT_EQ(mode->submode, c.submode) << c.word;
        EXPECT_EQ(adifModeGroup(c.word), c.group) << c.word;
        EXPECT_EQ(usualReport(*mode), c.report) << c.word;
    }
    for (const char* unknown : {"ZZMODE", "CWR", "PKTUSB", "", "  "}) {
        EXPECT_FALSE(adifModeNamed(unknown)) << unknown;
        EXPECT_FALSE(adifModeGroup(unknown)) << unknown;
    }
}

TEST(LogSummary, AModeAdifDoesntDefineCountsForNoModeAndIsSaidOnce) {
    MemoryFileSystem files = logFolder(false);
    files.files["odd.adi"] =
        "<CALL:6>EA1ABC<BAND:3>20m<MODE:6>ZZMODE<EOR>"
        "<CALL:6>EA1ABD<BAND:3>40m<MODE:6>zzmode<EOR>"
        "<CALL:5>KH6XX<BAND:3>20m<MODE:4>SSTV<EOR>";
    std::vector<std::string> notes;
    EXPECT_EQ(linesOf(files, {"log", "odd.adi"}, &notes).back(), "2 entities worked, 0 confirmed; 3 QSOs");
    EXPECT_THAT(notes, ::testing::Contains("2 QSOs of mode ZZMODE, which ADIF doesn't define: counted for the "
                                           "entity and band, for no mode"));
    EXPECT_EQ(linesOf(files, {"log", "odd.adi", "--mode=digital"}).back(), "0 entities worked, 0 confirmed; 0 QSOs");
    EXPECT_EQ(linesOf(files, {"log", "odd.adi", "--mode=phone"}).back(), "1 entities worked, 0 confirmed; 1 QSOs");
}

TEST(LogSummary, TheNeededListAgainstOneWorkedOutByHand) {
    // The fixture's DXCC entities: Spain, Balearic Islands, United States,
    // Hawaii, Alaska, Madeira (Sicily counts in contests only). The log:
    // Spain 20 m confirmed, Hawaii 40 m worked and 20 m confirmed.
    MemoryFileSystem files = logFolder(true);
    const auto entities = [&](std::vector<std::string_view> words) {
        std::vector<std::string> names;
        for (const std::string& line : linesOf(files, words)) {
            if (line.size() > 20 && std::isdigit(static_cast<unsigned char>(line[3])))
                names.push_back(line.substr(12, 16));
        }
        return names;
    };
    EXPECT_THAT(entities({"dxcc", "--log=log.adi", "--needed", "--dxcc-table=dxcc.dat"}),
                ElementsAre("Balearic Islands", "United States   ", "Alaska          ", "Madeira Islands "));
    EXPECT_THAT(entities({"dxcc", "--log=log.adi", "--needed=confirmed", "--band=40m", "--dxcc-table=dxcc.dat"}),
                ElementsAre("Spain           ", "Balearic Islands", "United States   ", "Hawaii          ",
                            "Alaska          ", "Madeira Islands "));
    EXPECT_THAT(
        entities({"dxcc", "--log=log.adi", "--needed", "--band=20m", "--sort=heading", "--dxcc-table=dxcc.dat"}),
        ElementsAre("Balearic Islands", "Madeira Islands ", "United States   ", "Alaska          "));
    // The total under the filters, as without them.
    for (const auto& [words, total] :
         {std::pair{std::vector<std::string_view>{"dxcc", "--log=log.adi", "--needed", "--dxcc-table=dxcc.dat"},
                    "4 needed of 6 current; 0 deleted worked"},
          std::pair{std::vector<std::string_view>{"dxcc", "--log=log.adi", "--needed", "--band=20m"},
                    "4 needed on 20m of 6 current; 0 deleted worked"},
          std::pair{std::vector<std::string_view>{"dxcc", "--log=log.adi", "--needed", "--continent=EU"},
                    "1 needed of 2 current in EU; 0 deleted worked"}}) {
        EXPECT_EQ(linesOf(files, words).back(), total) << words.back();
    }
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

TEST(LogOnTheMap, EachQsoAMarkOfItsOwnColouredByItsBandAndTheEntitiesToldApart) {
    MemoryFileSystem files = logFolder(true);
    // One QSO at its square, one at its LAT and LON, one at its entity.
    files.files["squares.adi"] =
        "<CALL:6>EA1ABC<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20260501<QSL_RCVD:1>Y<GRIDSQUARE:4>IN80<EOR>"
        "<CALL:5>KH6XY<BAND:3>40m<LAT:11>N021 30.000<LON:11>W158 00.000<EOR>"
        "<CALL:5>KL7AB<BAND:2>2m<EOR>";
    const auto draw = [&](std::vector<std::string_view> words) {
        TestConsole t;
        runCommand({t.console, files, {}, ""}, parseCommandLine(words));
        return t.screen.transcript;
    };
    const std::string svg = draw({"map", "--log=squares.adi"});
    const auto count = [](const std::string& in, const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) ++n;
        return n;
    };
    // A square each, not a city's round dot: the QSO and the legend's.
    EXPECT_EQ(count(svg, "<rect class=\"b5\""), 2u);   // 20 m
    EXPECT_EQ(count(svg, "<rect class=\"b3\""), 2u);   // 40 m
    EXPECT_EQ(count(svg, "<rect class=\"b12\""), 2u);  // 2 m
    EXPECT_EQ(count(svg, "<rect class=\"other\""), 0u) << "no QSO of another band: none in the legend";
    files.files["other.adi"] = files.files["squares.adi"] + "<CALL:6>EA1XYZ<EOR>";
    EXPECT_EQ(count(draw({"map", "--log=other.adi"}), "<rect class=\"other\""), 2u) << "a QSO of no band, and the legend's";
    EXPECT_THAT(svg, HasSubstr("<g class=\"qsos\" clip-path=\"url(#qso-rim)\">")) << "cut at the rim";
    EXPECT_THAT(svg, HasSubstr("<title>EA1ABC 20m CW 2026-05-01 confirmed</title>"));
    EXPECT_THAT(svg, HasSubstr("<title>KL7AB 2m not confirmed</title>"));
    EXPECT_THAT(svg, HasSubstr(">2m</text>"));
    EXPECT_THAT(svg, ::testing::Not(HasSubstr(">160m</text>"))) << "the legend lists the bands drawn";
    // --band and --mode: those QSOs only.
    const std::string twenty = draw({"map", "--log=squares.adi", "--band=20m"});
    EXPECT_EQ(count(twenty, "<rect class=\"b5\""), 2u);
    EXPECT_EQ(count(twenty, "<rect class=\"b3\""), 0u);
    EXPECT_THAT(twenty, ::testing::Not(HasSubstr(">40m</text>")));
    const std::string cw = draw({"map", "--log=squares.adi", "--mode=cw"});
    EXPECT_THAT(cw, HasSubstr("<title>EA1ABC 20m CW"));
    EXPECT_THAT(cw, ::testing::Not(HasSubstr("<title>KH6XY"))) << "no MODE: not a CW QSO";
    TestConsole d;
    runCommand({d.console, files, {}, ""}, parseCommandLine({"map", "--dxcc", "--log=log.adi"}));
    EXPECT_THAT(d.screen.transcript, HasSubstr("<circle class=\"city confirmed\""));
    EXPECT_THAT(d.screen.transcript, HasSubstr("<circle class=\"city needed\""));
    // With --band the entities' classes are of that band: Hawaii, worked on
    // 40 m only, is needed on 20 m; the legend says so.
    const auto entityClass = [](const std::string& map, const std::string& prefix) {
        const std::size_t title = map.find("><title>" + prefix + ", ");
        const std::size_t dot = map.rfind("<circle class=\"city ", title);
        return map.substr(dot + 20, map.find('"', dot + 20) - dot - 20);
    };
    const std::string all = draw({"map", "--dxcc", "--log=squares.adi"});
    const std::string on20 = draw({"map", "--dxcc", "--log=squares.adi", "--band=20m"});
    EXPECT_EQ(entityClass(all, "KH6"), "worked");
    EXPECT_EQ(entityClass(on20, "KH6"), "needed");
    EXPECT_EQ(entityClass(on20, "EA"), "confirmed");
    EXPECT_THAT(on20, HasSubstr(">needed (20m)</text>"));
    EXPECT_THAT(all, HasSubstr(">needed</text>"));
}

}  // namespace
}  // namespace beamheading
