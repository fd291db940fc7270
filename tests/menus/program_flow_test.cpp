/*
 * Runs the whole program on scripted answers and in-memory files, then compares the screens, files
 * and print jobs it left behind. Session does the run while it is being constructed, so a test
 * gives the answers first and only inspects afterwards. Screens are found by index: 0 is what came
 * before any clear, 1 the notice, 2 the first main menu, and each later clear adds one, so a new
 * screen in the flow shifts the indexes after it. The empty first answer gets past the notice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console_doubles.h"
#include "failure_of.h"
#include "memory_file_system.h"
#include "menus/menus.h"
#include "menus/startup_notice.h"

namespace beamheading {
namespace {

using testing::columnOf;
using testing::LineRecorder;
using testing::MemoryFileSystem;
using testing::TestConsole;

// The prompt is the last line here because the entry is recorded as a further line, which menuOn
// takes off before the comparison.
const std::vector<std::string> MAIN_MENU{
    std::string(35, ' ') + "Main Menu",
    std::string(19, ' ') + "1 - Beam Heading and Distance",
    std::string(19, ' ') + "9 - Enter Station Information",
    std::string(19, ' ') + "99- Exit to DOS",
    "",
    "",
    std::string(32, ' ') + "Enter number : ",
};

const std::vector<std::string> BEAM_MENU{
    std::string(24, ' ') + "Beam Heading and Distance Menu",
    std::string(19, ' ') + "1 - Print Beam Heading and Distance (Screen)",
    std::string(19, ' ') + "2 - Print Beam Heading and Distance (Printer)",
    std::string(19, ' ') + "3 - Add Cities to Data Table",
    std::string(19, ' ') + "4 - Find City",
    std::string(18, ' ') + "99- End Session - Return to Main Menu",
    "",
    "",
    std::string(32, ' ') + "Enter number : ",
};

// A whole run of the program through the doubles: the answers, and the screens it showed.
struct Session {
    // The run takes place in the constructor's body, once both members exist. The answers must
    // last until 99 at the main menu; if they run out, runProgram fails and there is no Session to
    // inspect.
    explicit Session(std::vector<std::string> answers) : t(std::move(answers)) {
        files.files["Station.dat"] = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40,90\r\n";
        files.files["Location.dat"] = "\"London\",\"England\",51.5,0.12\r\n";
        runProgram(t.console, files);
    }
    // The screen's lines less the echoed entry on its last line.
    std::vector<std::string> menuOn(std::size_t screen) const {
        // The last line is taken from a copy, so the recorded screen stays whole. The screen must
        // have at least one line, as pop_back on an empty vector is undefined.
        std::vector<std::string> lines = t.screen.screens.at(screen).lines;
        lines.pop_back();
        return lines;
    }
    TestConsole t;
    MemoryFileSystem files;
};

TEST(ProgramFlow, ShowsTheNoticeThenTheMainMenuAndExitsThroughTheExitScreen) {
    Session s({"", "99"});
    ASSERT_EQ(s.t.screen.screens.size(), 4u);  // before any clear, notice, main menu, exit
    const auto& notice = s.t.screen.screens[1].lines;
    // The parts add up to 23 lines and fix the indexes below: 1 + 5 + 2 = 8 is the first contact
    // line, and 8 + 4 + 2 = 14 the first of the updates.
    ASSERT_EQ(notice.size(), 1u + 5 + 2 + 4 + 2 + 4 + 4 + 1);
    EXPECT_EQ(notice[0], "");
    EXPECT_EQ(notice[1], STARTUP_NOTICE.terms[0]);
    for (int i = 8; i < 12; ++i) EXPECT_EQ(columnOf(notice[i], std::string(STARTUP_NOTICE.contact[i - 8])), 26);
    EXPECT_EQ(notice[14], STARTUP_NOTICE.updates[0]);
    EXPECT_EQ(s.menuOn(2), MAIN_MENU);
    const auto& exit = s.t.screen.screens[3].lines;
    ASSERT_EQ(exit.size(), 13u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(exit[i], "");
    EXPECT_EQ(exit[12], std::string(38, ' ') + "73");
    // columnOf counts from 1: after 38 blanks the text stands in column 39.
    EXPECT_EQ(columnOf(exit[12], "73"), 39);
}

TEST(ProgramFlow, EveryMainMenuNumberButNineAndNinetyNineOpensTheBeamMenu) {
    for (const char* choice : {"1", "5", "0", "1.5", ""}) {
        Session s({"", choice, "99", "99"});
        EXPECT_EQ(s.menuOn(3), BEAM_MENU) << choice;
        EXPECT_EQ(s.menuOn(4), MAIN_MENU) << choice;  // 99 at the beam menu: back to the main menu
    }
}

TEST(ProgramFlow, NineEntersTheStation) {
    Session s({"", "9", "K1ABC", "A", "B", "C", "D", "E", "41,0", "91,0", "99"});
    EXPECT_EQ(s.files.files.at("Station.dat"), "\"K1ABC\",\"A\",\"B\",\"C\",\"D\",\"E\",41,91\r\n");
    // The station dialogue takes up screens 3 and 4, so the main menu comes back as screen 5.
    EXPECT_EQ(s.menuOn(5), MAIN_MENU);
}

TEST(ProgramFlow, OtherBeamMenuNumbersListOnTheLastTargetChosen) {
    // 7 is not on the menu. With no target chosen yet it lists on the screen; in the second
    // session the earlier 2 still holds at the next visit, so the same 7 makes a second print job.
    Session screen({"", "1", "7", "99"});
    EXPECT_EQ(screen.t.screen.screens.at(4).lines.at(0).substr(0, 21), "   1 London, England ");
    EXPECT_TRUE(screen.t.printer.jobs.empty());

    Session printer({"", "1", "2", "1", "7", "99"});
    ASSERT_EQ(printer.t.printer.jobs.size(), 2u);
    EXPECT_EQ(printer.t.printer.jobs[1].lines.at(0).substr(0, 16), "London, England ");
}

TEST(ProgramFlow, EveryOperationReturnsToTheMainMenu) {
    Session s({"", "1", "1", "1", "3", "END", "1", "4", "L", "", "1", "99", "99"});
    // The first line of every screen, blanks trimmed: the notice (an empty
    // line), then each menu or operation, and always the main menu after one.
    std::vector<std::string> titles;
    for (const LineRecorder& screen : s.t.screen.screens) {
        if (screen.lines.empty()) continue;
        const std::string& first = screen.lines[0];
        // An empty line is handled apart: find_first_not_of would give npos for it, and substr
        // throws on a start past the end.
        titles.push_back(first.empty() ? "" : first.substr(first.find_first_not_of(' ')));
    }
    const std::vector<std::string> expected{
        "",
        "Main Menu",
        "Beam Heading and Distance Menu",
        "1 London, England",
        "Main Menu",
        "Beam Heading and Distance Menu",
        "North latitudes are positive - South latitudes are negative",
        "Main Menu",
        "Beam Heading and Distance Menu",
        "This option will attempt to match a city to the information you",
        "London, England",
        "Main Menu",
        "Beam Heading and Distance Menu",
        "Main Menu",
        "",
    };
    ASSERT_EQ(titles.size(), expected.size()) << ::testing::PrintToString(titles);
    for (std::size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i].substr(0, expected[i].size()), expected[i]) << i;
    EXPECT_EQ(s.t.keyboard.unread(), 0u);
    // The notice starts with an empty line too; this line shows that the run ended on the exit
    // screen.
    EXPECT_EQ(s.t.screen.screens.back().lines.at(12), std::string(38, ' ') + "73");
}

TEST(ProgramFlow, EndsWithAMessageWhenTheAnswersRunOutAnywhere) {
    // Cut short at the notice, the menus, the city and station dialogues,
    // the search prefix and the search's closing pause.
    const std::vector<std::vector<std::string>> sessions{
        {"", "1", "3", "Lima", "Peru", "1", "2", "0", "END"},
        {"", "9", "K1ABC", "A", "B", "C", "D", "E", "41,0", "91,0"},
        {"", "1", "4", "L", ""},
    };
    for (const auto& session : sessions) {
        // given stops one short of the full list, so each shorter start is tried, from no answers
        // at all: 9 + 10 + 5 = 24 runs.
        for (std::size_t given = 0; given < session.size(); ++given) {
            TestConsole t(std::vector<std::string>(session.begin(), session.begin() + static_cast<long>(given)));
            // The files are built anew for each run, since adding a city or entering a station
            // changes them.
            MemoryFileSystem files;
            files.files["Station.dat"] = "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n";
            files.files["Location.dat"] = "\"London\",\"England\",51.5,0.12\r\n";
            EXPECT_THAT(testing::failureOf([&] { runProgram(t.console, files); }),
                        ::testing::HasSubstr("the keyboard input ended"))
                << given << " answers";
        }
    }
}

}  // namespace
}  // namespace beamheading
