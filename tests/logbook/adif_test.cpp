// ADIF's ADI form, rule by rule; the entities a log has worked and
// confirmed, from DXCC numbers and from calls; the needed list against one
// worked out by hand; log and dxcc --needed through the commands.

#include "logbook/adif.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command_lines.h"
#include "commands/commands.h"
#include "console_doubles.h"
#include "country_fixture.h"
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

TEST(AdifReading, AUtf8LogThatCountsCharactersIsReadAsMeant) {
    // "DLö1" is 4 characters and 5 bytes: one logger writes 5, another 4.
    // However the file comes in pieces, the value is the same: no piece
    // ends where the bytes would and the characters are not yet read.
    for (const char* length : {"5", "4"}) {
        for (std::size_t piece = 1; piece <= 24; ++piece) {
            const Read read = readText(std::string("<CALL:") + length +
                                           ">DL\xc3\xb6"
                                           "1<BAND:3>20m<EOR>",
                                       piece);
            ASSERT_EQ(read.records.size(), 1u) << length << " " << piece;
            EXPECT_EQ(read.records[0].call,
                      "DL\xc3\xb6"
                      "1")
                << length << " " << piece;
            EXPECT_EQ(read.records[0].band, "20m") << length;
            EXPECT_TRUE(read.faults.empty()) << read.faults.front();
        }
    }
}

const std::string COUNTRY_TAB =
    "KH6|Hawaii|OC|10|21.3N|157.8W|61|31|110||\n"
    "K|United States of America|NA|5|38.9N|77.0W|08|05|291||\n"
    "EA|Spain|EU|-1|40.4N|3.7W|37|14|281||\n";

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
    if (numberTable) files.files[DXCC_NUMBER_TABLE] = COUNTRY_TAB;
    return files;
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
        const std::vector<std::string> lines = linesOf(files, {"log", "log.adi", "--verbose"}, &notes);
        const std::string all = ::testing::PrintToString(lines);
        if (table) {
            EXPECT_THAT(lines, ::testing::Contains(
                                   "KH6    Hawaii                     OC   .   .   .   W   .   C   .   .   .   .   ."));
            EXPECT_THAT(all, ::testing::Not(HasSubstr("United States")));
            EXPECT_THAT(notes.back(), HasSubstr("by the DXCC number"));
        } else {
            EXPECT_THAT(lines, ::testing::Contains(
                                   "K      United States              NA   .   .   .   .   .   C   .   .   .   .   ."));
            EXPECT_THAT(notes.back(), HasSubstr("by the call"));
        }
        EXPECT_EQ(lines.back(),
                  table ? "2 entities worked, 2 confirmed; 3 QSOs" : "3 entities worked, 2 confirmed; 3 QSOs");
    }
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
    EXPECT_THAT(entities({"dxcc", "--log=log.adi", "--needed"}),
                ElementsAre("Balearic Islands", "United States   ", "Alaska          ", "Madeira Islands "));
    EXPECT_THAT(entities({"dxcc", "--log=log.adi", "--needed=confirmed", "--band=40m"}),
                ElementsAre("Spain           ", "Balearic Islands", "United States   ", "Hawaii          ",
                            "Alaska          ", "Madeira Islands "));
    EXPECT_THAT(entities({"dxcc", "--log=log.adi", "--needed", "--band=20m", "--sort=heading"}),
                ElementsAre("Balearic Islands", "Madeira Islands ", "United States   ", "Alaska          "));
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

TEST(LogOnTheMap, EachQsoADotColouredByItsBandAndTheEntitiesToldApart) {
    MemoryFileSystem files = logFolder(true);
    // One QSO at its square, one at its LAT and LON, one at its entity.
    files.files["squares.adi"] =
        "<CALL:6>EA1ABC<BAND:3>20m<GRIDSQUARE:4>IN80<EOR>"
        "<CALL:5>KH6XY<BAND:3>40m<LAT:11>N021 30.000<LON:11>W158 00.000<EOR>"
        "<CALL:5>KL7AB<BAND:2>2m<EOR>";
    TestConsole t;
    runCommand({t.console, files, {}, ""}, parseCommandLine({"map", "--log=squares.adi"}));
    const std::string svg = t.screen.transcript;
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<circle class=\"b5\""), 2u);     // 20 m: the QSO and the legend
    EXPECT_EQ(count("<circle class=\"b3\""), 2u);     // 40 m
    EXPECT_EQ(count("<circle class=\"b12\""), 2u);    // 2 m
    EXPECT_EQ(count("<circle class=\"other\""), 1u);  // the legend's, for a QSO of no band
    EXPECT_THAT(svg, HasSubstr(">2m</text>"));
    EXPECT_THAT(svg, ::testing::Not(HasSubstr(">160m</text>"))) << "the legend lists the bands the log has";
    TestConsole d;
    runCommand({d.console, files, {}, ""}, parseCommandLine({"map", "--dxcc", "--log=log.adi"}));
    EXPECT_THAT(d.screen.transcript, HasSubstr("<circle class=\"city confirmed\""));
    EXPECT_THAT(d.screen.transcript, HasSubstr("<circle class=\"city needed\""));
}

}  // namespace
}  // namespace beamheading
