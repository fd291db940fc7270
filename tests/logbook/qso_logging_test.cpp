// A QSO appended to a log: the record as ADIF has it, read back; the log's
// own faults (not ADIF, an unfinished record, a field cut short); a write
// that fails leaving the log as it was; duplicates; the qso command.

#include "logbook/qso_logging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command_lines.h"
#include "commands/usage_error.h"
#include "country_fixture.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::MemoryFileSystem;

// Both are seconds since 1970-01-01 UTC. 1'799'020'800 is 20822 whole days of 86400 s, so it falls
// on a midnight, and a test can reach the day before by staying close to it. AT_1234 adds 45240 s.
constexpr std::int64_t JAN_4_2027 = 1'799'020'800;  // 2027-01-04 00:00 UTC
constexpr std::int64_t AT_1234 = JAN_4_2027 + 12 * 3600 + 34 * 60;

// The mode must be a word adifModeNamed knows, as its optional is dereferenced unchecked. Both
// reports are the mode's usual one, so "FT4" gives mode MFSK, submode FT4 and -10 each way. No
// frequency is set here; a test that wants FREQ sets kilohertz itself.
NewQso qsoOf(std::string call, const char* mode, const char* band, std::int64_t moment) {
    NewQso qso;
    qso.call = std::move(call);
    qso.mode = *adifModeNamed(mode);
    qso.band = band;
    qso.moment = moment;
    qso.rstSent = qso.rstReceived = std::string(usualReport(qso.mode));
    return qso;
}

// Reads a log's text with the program's own reader, so what appendQso wrote is judged by what
// readAdif makes of it. Faults are dropped unless the caller passes a vector for them; a test that
// needs a clean read must ask.
std::vector<QsoRecord> readBack(const std::string& text, std::vector<std::string>* faults = nullptr) {
    std::vector<QsoRecord> records;
    std::size_t at = 0;
    readAdif(
        [&](char* into, std::size_t most) {
            // copy gives at most what is left after `at`, and 0 once `at` equals the size, which
            // tells the reader the text has ended. `at` never passes the size, where copy would
            // throw.
            const std::size_t n = text.copy(into, most, at);
            at += n;
            return n;
        },
        [&](const QsoRecord& record) { records.push_back(record); },
        [&](const AdifFault& fault) {
            if (faults) faults->push_back(fault.what);
        });
    return records;
}

// Opens log.adi anew for each QSO, as separate runs of the program would. AT_1234 is passed
// whatever the QSO's own moment; duplicates are still measured from qso.moment, as the case across
// midnight shows. "1.0" comes back as PROGRAMVERSION in a new log's header.
Logging append(MemoryFileSystem& files, const NewQso& qso, bool dupeOk = false) {
    const auto file = files.openForAppending("log.adi");
    return appendQso(*file, "log.adi", qso, "1.0", AT_1234, dupeOk);
}

TEST(QsoLogging, ANewLogGetsItsHeaderAndEveryFieldReadsBack) {
    MemoryFileSystem files;
    NewQso ft4 = qsoOf("JA1ABC", "FT4", "40m", AT_1234);
    // ADIF has FT4 as a submode, so the record must carry MODE MFSK and SUBMODE FT4. The 7047.5
    // kHz set next is written in MHz, as 7.0475.
    ft4.kilohertz = 7047.5;
    ft4.comment = "tnx <EOR> fb, ü";  // its length decides, not what it holds
    ft4.stationCall = "W9XYZ";
    ft4.myGridsquare = "EN40om";
    ft4.dxcc = 339;
    ft4.cqZone = 25;
    ft4.ituZone = 45;
    const Logging first = append(files, ft4);
    EXPECT_TRUE(first.written);
    EXPECT_TRUE(first.header);
    EXPECT_EQ(first.record, 1);
    // A minute after the first, so its TIME_ON reads back as 123500. The log now has content, so
    // no second header may be written.
    const Logging second = append(files, qsoOf("EA1ABC", "SSB", "20m", AT_1234 + 60));
    EXPECT_FALSE(second.header);
    EXPECT_EQ(second.record, 2);
    // Two appends, two syncs: the new log's header goes to the disk with its first QSO, not in a
    // sync of its own.
    EXPECT_EQ(files.syncs, 2) << "each QSO on the disk before it counts as logged";

    const std::string& log = files.files["log.adi"];
    EXPECT_THAT(log, ::testing::StartsWith("ADIF log written by beamheading\n<ADIF_VER:5>3.1.4 "));
    EXPECT_THAT(log,
                HasSubstr("<PROGRAMID:11>beamheading <PROGRAMVERSION:3>1.0 <CREATED_TIMESTAMP:15>20270104 123400"));
    // The text has 15 characters, but ü takes two bytes in UTF-8, hence 16. The <EOR> inside it
    // must not end the record, which the two records read back below confirm.
    EXPECT_THAT(log, HasSubstr("<COMMENT:16>tnx <EOR> fb, ü <EOR>\n")) << "its length in bytes";
    EXPECT_THAT(log, HasSubstr("<FREQ:6>7.0475 <MODE:4>MFSK <SUBMODE:3>FT4 <RST_SENT:3>-10 "));
    std::vector<std::string> faults;
    const std::vector<QsoRecord> records = readBack(log, &faults);
    EXPECT_THAT(faults, ::testing::IsEmpty());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].call, "JA1ABC");
    EXPECT_EQ(records[0].date, "20270104");
    EXPECT_EQ(records[0].timeOn, "123400");
    EXPECT_EQ(records[0].band, "40m");
    EXPECT_EQ(records[0].frequency, "7.0475");
    EXPECT_EQ(records[0].mode, "MFSK");
    EXPECT_EQ(records[0].submode, "FT4");
    EXPECT_EQ(records[0].dxcc, "339");
    EXPECT_EQ(records[1].call, "EA1ABC");
    EXPECT_EQ(records[1].timeOn, "123500");
}

TEST(QsoLogging, ATextWithAControlCharacterIsRefused) {
    NewQso qso = qsoOf("EA1ABC", "CW", "20m", AT_1234);
    // A tab, a line break, an escape sequence, and two bytes that are not UTF-8 at all.
    // adifRecordText throws while making the text, so no file is needed to see the refusal.
    for (const char* comment : {"tnx\tfb", "line\nend", "\x1b[31m", "\xff\xfe"}) {
        qso.comment = comment;
        EXPECT_THROW(adifRecordText(qso), FatalError) << comment;
    }
}

// What the log already holds decides what comes before the QSO, or that
// nothing may be written at all.
TEST(QsoLogging, TheLogsOwnFaults) {
    // An unfinished record or header can be closed by adding to the log's end, so those are
    // written. The cut field can't: COMMENT promises 20 bytes and has 6, so the next 14 bytes
    // appended would be read as part of the comment.
    const struct {
        const char* log;
        bool written;
        const char* before;  // what the log then holds before the new record
        const char* why;     // the refusal
    } cases[] = {
        {"<CALL:5>EA1AA <BAND:3>20m <MODE:2>CW <EOR>\n", true, "<EOR>\n", ""},
        {"<CALL:5>EA1AA <BAND:3>20m <MODE:2>CW", true, "<MODE:2>CW\n<EOR>\n", ""},  // ended, kept
        {"Log\n<ADIF_VER:5>3.1.4 ", true, "3.1.4 \n<EOH>\n", ""},                   // a header never ended
        {"<CALL:5>EA1AA <COMMENT:20>cut sh", false, "", "ends inside a field cut short"},
        {"Dear John,\nthis is no log.\n", false, "", "is not an ADIF log"},
    };
    for (const auto& c : cases) {
        MemoryFileSystem files;
        files.files["log.adi"] = c.log;
        const NewQso qso = qsoOf("VK6AA", "CW", "20m", AT_1234);
        if (!c.written) {
            // Caught by hand rather than with EXPECT_THROW, because the message is checked too;
            // ADD_FAILURE reports an append that wrongly went through.
            try {
                append(files, qso);
                ADD_FAILURE() << c.log;
            } catch (const FatalError& fault) {
                EXPECT_THAT(fault.what(), HasSubstr(c.why));
                EXPECT_THAT(fault.what(), HasSubstr("nothing was written"));
            }
            EXPECT_EQ(files.files["log.adi"], c.log) << "not a byte changed";
            continue;
        }
        const Logging logged = append(files, qso);
        EXPECT_TRUE(logged.written) << c.log;
        const std::string& now = files.files["log.adi"];
        EXPECT_EQ(now.substr(0, std::string_view(c.log).size()), c.log) << "its bytes never rewritten";
        EXPECT_THAT(now, HasSubstr(std::string(c.before) + "<CALL:5>VK6AA ")) << c.log;
        std::vector<std::string> faults;
        const std::vector<QsoRecord> records = readBack(now, &faults);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().call, "VK6AA") << c.log;
        // The number appendQso reports must be the one a reader gives the record: 2 after the logs
        // holding a QSO, 1 after the one with only a header.
        EXPECT_EQ(logged.record, records.back().number) << c.log;
        EXPECT_THAT(faults, ::testing::IsEmpty()) << c.log;
    }
}

TEST(QsoLogging, AWriteThatFailsLeavesTheLogAsItWas) {
    for (const int fault : {0, 1, 2}) {
        MemoryFileSystem files;
        // A good append first, so there is a header and a record to lose. The fault is set only
        // afterwards, since it strikes the next append or sync.
        append(files, qsoOf("EA1ABC", "CW", "20m", AT_1234));
        const std::string before = files.files["log.adi"];
        if (fault == 0) files.partialNextAppend = 40;  // the disk full partway through
        if (fault == 1) files.failNextAppend = true;
        if (fault == 2) files.failNextSync = true;
        try {
            append(files, qsoOf("VK6AA", "CW", "20m", AT_1234));
            ADD_FAILURE() << fault;
        } catch (const FatalError& failure) {
            EXPECT_THAT(failure.what(), HasSubstr("the QSO was NOT logged; log.adi is as it was"));
        }
        // With the partial write or the failed sync, bytes of the new record may already be in the
        // file, so they have to be taken off again, not just reported.
        EXPECT_EQ(files.files["log.adi"], before) << fault;
        EXPECT_FALSE(files.locked) << "the lock let go";
    }
}

TEST(QsoLogging, ADuplicateIsSaidAndWrittenOnlyWhenAsked) {
    // A duplicate has the same call in any case, the same band, and a mode of the same group, on
    // the same UTC day or a few minutes away across midnight. The last four cases each break one
    // of these: SSB for CW, 40m, exactly 24 hours earlier, and another call.
    const struct {
        const char* earlier;  // its fields
        const char* mode;
        std::int64_t moment;
        // The wording follows what the earlier record tells: minutes when close (12:30 against
        // 12:34 is 4), the clock time when hours apart, only the day without TIME_ON. The mode
        // named is the earlier QSO's, so FT8 though FT4 is being logged.
        const char* said;  // "": no duplicate
    } cases[] = {
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:4>1230", "CW", AT_1234,
         "VK6AA was worked 4 minutes earlier on 20m CW (record 1)"},
        {"<CALL:5>vk6aa<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:6>123800", "CW", AT_1234,
         "VK6AA was worked 4 minutes later on 20m CW (record 1)"},
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:4>0802", "CW", AT_1234,
         "VK6AA was worked at 08:02 UTC the same day on 20m CW (record 1)"},
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:3>FT8<QSO_DATE:8>20270104<TIME_ON:4>1230", "FT4", AT_1234,
         "VK6AA was worked 4 minutes earlier on 20m FT8 (record 1)"},  // the same group that day
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270103<TIME_ON:4>2358", "CW", JAN_4_2027 + 60,
         "VK6AA was worked 3 minutes earlier on 20m CW (record 1)"},  // across midnight
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270104", "CW", AT_1234,
         "VK6AA was worked the same day on 20m CW (record 1)"},
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:4>1230", "SSB", AT_1234, ""},
        {"<CALL:5>VK6AA<BAND:3>40m<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:4>1230", "CW", AT_1234, ""},
        {"<CALL:5>VK6AA<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270103<TIME_ON:4>1234", "CW", AT_1234, ""},
        {"<CALL:5>VK6AB<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20270104<TIME_ON:4>1234", "CW", AT_1234, ""},
    };
    for (const auto& c : cases) {
        MemoryFileSystem files;
        // With no header, the earlier QSO is record 1, as the messages say.
        files.files["log.adi"] = std::string(c.earlier) + "<EOR>\n";
        const NewQso qso = qsoOf("VK6AA", c.mode, "20m", c.moment);
        const Logging logged = append(files, qso);
        EXPECT_EQ(logged.dupe, c.said) << c.earlier;
        EXPECT_EQ(logged.written, std::string_view(c.said).empty()) << c.earlier;
        if (!logged.written) {
            EXPECT_TRUE(append(files, qso, true).written) << "--dupe-ok";
            // The earlier QSO and the one forced: a third record would mean the refused append had
            // written after all.
            EXPECT_EQ(readBack(files.files["log.adi"]).size(), 2u);
        }
    }
}

// Holds no log.adi, so the first qso command has to create it.
MemoryFileSystem qsoFolder() {
    MemoryFileSystem files = testing::folderWith(testing::SAMPLE_TABLE);
    files.files["cty.dat"] = testing::COUNTRY_FIXTURE;
    files.files["dxcc.dat"] = "281|Spain||EA\n291|United States of America||K\n";
    return files;
}

TEST(QsoCommand, TheQsoAsTheLogHasItAndItsDuplicate) {
    MemoryFileSystem files = qsoFolder();
    std::vector<std::string> notes;
    // No band, sent report or entity is given: 20m follows from 14025.2 kHz, 599 is the usual CW
    // report, and DXCC 281 is Spain's number in dxcc.dat. Without --log the QSO goes to log.adi.
    const std::vector<std::string> lines =
        testing::linesOf(files,
                         {"qso", "ea1abc", "--khz=14025.2", "--mode=cw", "--at=2027-01-04T12:34Z", "--rcvd=579",
                          "--comment=Juan", "--dxcc-table=dxcc.dat"},
                         &notes);
    EXPECT_THAT(lines, ::testing::Contains("Logged EA1ABC on 14025.2 kHz (20m) CW 599/579 at 2027-01-04 12:34 UTC, "
                                           "QSO 1 of log.adi."));
    EXPECT_THAT(notes, ::testing::Contains("log.adi is a new log: it begins with an ADIF header"));
    const std::string& log = files.files["log.adi"];
    EXPECT_THAT(log, HasSubstr("<CALL:6>EA1ABC <QSO_DATE:8>20270104 <TIME_ON:6>123400 <BAND:3>20m <FREQ:7>14.0252 "
                               "<MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>579 <STATION_CALLSIGN:5>W9XYZ "
                               "<MY_GRIDSQUARE:6>EN50aa <DXCC:3>281 <CQZ:2>14 <ITUZ:2>37 <COMMENT:4>Juan <EOR>\n"));
    try {
        // 12:40 against the 12:34 logged above gives the 6 minutes. A band alone is enough here,
        // without a frequency.
        testing::linesOf(files, {"qso", "EA1ABC", "--band=20m", "--mode=cw", "--at=2027-01-04T12:40Z"});
        ADD_FAILURE() << "a duplicate written";
    } catch (const FatalError& fault) {
        EXPECT_STREQ(fault.what(),
                     "EA1ABC was worked 6 minutes earlier on 20m CW (record 1) in log.adi:\n"
                     "nothing was logged; give --dupe-ok if it is a QSO of its own");
    }
    testing::linesOf(
        files, {"qso", "EA1ABC", "--band=20m", "--mode=cw", "--at=2027-01-04T12:40Z", "--dupe-ok", "--log=log.adi"});
    EXPECT_EQ(readBack(files.files["log.adi"]).size(), 2u);
}

TEST(QsoCommand, WhatItCantDoWithoutAFrequencyOrAMode) {
    MemoryFileSystem files = qsoFolder();
    // In turn: no band or frequency, no mode, both a frequency and a band, no call, a mode ADIF
    // doesn't define, and a tab in the comment. The command must report the last as a UsageError,
    // where adifRecordText throws FatalError.
    for (const std::vector<std::string_view>& words :
         {std::vector<std::string_view>{"qso", "EA1ABC", "--mode=cw"},
          std::vector<std::string_view>{"qso", "EA1ABC", "--khz=14025"},
          std::vector<std::string_view>{"qso", "EA1ABC", "--khz=14025", "--band=20m", "--mode=cw"},
          std::vector<std::string_view>{"qso", "--khz=14025", "--mode=cw"},
          std::vector<std::string_view>{"qso", "EA1ABC", "--khz=14025", "--mode=cwr"},
          std::vector<std::string_view>{"qso", "EA1ABC", "--khz=14025", "--mode=cw", "--comment=a\tb"}}) {
        EXPECT_THROW(testing::linesOf(files, words), UsageError) << ::testing::PrintToString(words);
    }
    // Looked up with count, since operator[] would itself create the entry. The folder is shared
    // by the six runs, so one check covers them all.
    EXPECT_EQ(files.files.count("log.adi"), 0u) << "nothing written";
}

}  // namespace
}  // namespace beamheading
