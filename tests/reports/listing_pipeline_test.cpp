// The listing's lines are built on helper threads; what comes out must be
// what one loop on one thread writes, byte for byte, whatever the table.

#include <gtest/gtest.h>

#include <random>

#include "console_doubles.h"
#include "listing_pipeline.h"
#include "memory_file_system.h"
#include "reports.h"
#include "result_line.h"

namespace beamheading {
namespace {

using testing::folderWithTable;
using testing::TestConsole;

void writeNumberedLine(Console& lines, OutputTarget target, long number, const CityRecord& city,
                       const BeamResult& result) {
    writeResultLine(lines, target, std::to_string(number) + " ", city, result);
}

// A seeded table of `count` cities spanning many batches: short and long
// ASCII names, UTF-8, a control character, a few names long enough to end a
// batch early and wrap the line, and (with an odd station) cities whose
// heading can't be settled and must take the one before.
std::string makeTable(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> latitude(-90, 90), longitude(-180, 180);
    const char* names[] = {"Salem", "San José", "Sa", "S\x1b[2Jneaky", "Springfield of the Long Name Valley"};
    std::string table;
    for (int i = 0; i < count; ++i) {
        std::string name = names[random() % 5];
        if (random() % 700 == 0) name += std::string(20000, 'x');
        const bool unsettled = random() % 50 == 0 || i == 0 || i == 512;
        table += "\"" + name + std::to_string(i) + "\",\"St\"," + std::to_string(latitude(random)) + "," +
                 (unsettled ? std::string("-3e38") : std::to_string(longitude(random))) + "\r\n";
    }
    return table;
}

struct Written {
    std::string text;   // everything written to the target, a mark for each print job
    std::string fault;  // the message the listing ended with, if any
    float previousHeading;
};

std::string writtenTo(const TestConsole& t, OutputTarget target) {
    if (target == OutputTarget::Screen) return t.screen.transcript;
    std::string text;
    for (const auto& job : t.printer.jobs) {
        text += "[job]\n";
        for (const auto& line : job.lines) text += line + "\n";
        text += job.open;
    }
    return text;
}

Written listWith(bool pipeline, const std::string& table, float stationLongitude, OutputTarget target,
                 std::string_view prefix) {
    auto files = folderWithTable(table, 4096);
    const BeamStation station = prepareStation(40, stationLongitude);
    TestConsole t;
    Written written{"", "", 7.0f};
    RecordReader reader = openCityTable(files);
    try {
        if (pipeline) {
            writeCityLines(t.console, target, reader, station, prefix, writeNumberedLine, written.previousHeading);
        } else {
            CityRecord city;
            long number = 0;
            while (!reader.atEnd()) {
                readCity(reader, city);
                if (!matchesPrefix(city.name, prefix)) continue;
                const BeamResult result = computeBeam(station, city.latitude, city.longitude, written.previousHeading);
                written.previousHeading = result.headingDeg;
                writeNumberedLine(t.console, target, ++number, city, result);
            }
        }
    } catch (const FatalError& fault) {
        written.fault = fault.what();
    }
    flushConsole(t.console);
    written.text = writtenTo(t, target);
    return written;
}

TEST(ListingPipeline, WritesWhatOneLoopOnOneThreadWrites) {
    const std::string table = makeTable(5000, 1);
    struct Case {
        const char* what;
        float stationLongitude;
        OutputTarget target;
        const char* prefix;
        std::string table;
    };
    const Case cases[] = {
        {"the screen", 90, OutputTarget::Screen, "", table},
        {"the printer", 90, OutputTarget::Printer, "", table},
        {"a search", 90, OutputTarget::Screen, "San", table},
        {"a search that finds nothing", 90, OutputTarget::Printer, "Nowhere", table},
        {"headings that take the one before", 3e38f, OutputTarget::Screen, "", table},
        {"a search over headings that take the one before", 3e38f, OutputTarget::Screen, "Sa", table},
        {"a fault after many batches", 90, OutputTarget::Screen, "", table + "\"Bad\",\"St\",north,1\r\n"},
        {"a table that ends in a record cut short", 90, OutputTarget::Screen, "", table + "\"Cut\",\"St\""},
        {"an empty table", 90, OutputTarget::Printer, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Written plain = listWith(false, c.table, c.stationLongitude, c.target, c.prefix);
        const Written built = listWith(true, c.table, c.stationLongitude, c.target, c.prefix);
        EXPECT_TRUE(plain.text == built.text) << "the outputs differ; lengths " << plain.text.size() << " and "
                                              << built.text.size();
        EXPECT_EQ(plain.fault, built.fault);
        EXPECT_EQ(plain.previousHeading, built.previousHeading);
    }
}

// A screen that fails half way through a long listing.
class FailingScreen final : public Screen {
public:
    void write(std::string_view) override {
        if (++writes == 3) throw FatalError("cannot write to the screen: injected fault");
    }
    void clear() override {}
    void flush() override {}
    int writes = 0;
};

TEST(ListingPipeline, AScreenThatFailsStopsTheHelpersAndReportsIt) {
    auto files = folderWithTable(makeTable(20000, 2), 4096);
    FailingScreen screen;
    testing::ScriptedKeyboard keyboard;
    testing::RecordingPrinter printer;
    Console console{screen, keyboard, printer};
    RecordReader reader = openCityTable(files);
    float previousHeading = 0;
    try {
        writeCityLines(console, OutputTarget::Screen, reader, prepareStation(40, 90), "", writeNumberedLine,
                       previousHeading);
        ADD_FAILURE() << "the failing screen went unnoticed";
    } catch (const FatalError& fault) {
        EXPECT_STREQ(fault.what(), "cannot write to the screen: injected fault");
    }
    EXPECT_EQ(screen.writes, 3);  // nothing more was written after the failure
}

}  // namespace
}  // namespace beamheading
