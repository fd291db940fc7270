/*
 * Runs the interactive session: the start-up notice once, then a main menu shown again until 99 is
 * entered there. Each menu draws its screen, reads one number and hands control to a dialogue or a
 * listing; when that returns, so does the menu, and the loop in runProgram draws the main menu
 * afresh. One ProgramState lives through the whole loop and carries the last output target and the
 * previous heading from one choice to the next.
 */
#include "city_dialogue.h"
#include "listing_screens.h"
#include "menus.h"
#include "startup_notice.h"
#include "station_dialogue.h"

namespace beamheading {

namespace {

constexpr int MENU_COLUMN = 20;

void printEmptyLines(Console& console, int count) {
    for (int i = 0; i < count; ++i) printLine(console, "");
}

void printMenuLine(Console& console, int column, std::string_view text) {
    tabTo(console, column);
    printLine(console, text);
}

float askChoice(Console& console) {
    printEmptyLines(console, 2);
    // The prompt is printed here so that it can be centred; askNumber then gets an empty one.
    printCentred(console, "Enter number : ");
    return askNumber(console, "");
}

}  // namespace

void showStartupNotice(Console& console) {
    clearScreen(console);
    printEmptyLines(console, 1);
    for (const std::string_view line : STARTUP_NOTICE.terms) printLine(console, line);
    printEmptyLines(console, 2);
    for (const std::string_view line : STARTUP_NOTICE.contact) printCentred(console, line);
    printEmptyLines(console, 2);
    for (const std::string_view line : STARTUP_NOTICE.updates) printLine(console, line);
    printEmptyLines(console, 4);
    waitForEnter(console);
}

bool mainMenu(Console& console, FileSystem& files, ProgramState& state) {
    clearScreen(console);
    printCentred(console, "Main Menu");
    printMenuLine(console, MENU_COLUMN, "1 - Beam Heading and Distance");
    printMenuLine(console, MENU_COLUMN, "9 - Enter Station Information");
    printMenuLine(console, MENU_COLUMN, "99- Exit to DOS");
    const float choice = askChoice(console);
    // The answer is a float compared with exact values: 9.5 is not 9 and goes on to the beam menu.
    if (choice == 99.0f) {
        showExitScreen(console);
        return false;
    }
    if (choice == 9.0f) {
        enterStation(console, files);
    } else {
        beamMenu(console, files, state);  // 1, and every other number
    }
    return true;
}

void beamMenu(Console& console, FileSystem& files, ProgramState& state) {
    clearScreen(console);
    printCentred(console, "Beam Heading and Distance Menu");
    printMenuLine(console, MENU_COLUMN, "1 - Print Beam Heading and Distance (Screen)");
    printMenuLine(console, MENU_COLUMN, "2 - Print Beam Heading and Distance (Printer)");
    printMenuLine(console, MENU_COLUMN, "3 - Add Cities to Data Table");
    printMenuLine(console, MENU_COLUMN, "4 - Find City");
    printMenuLine(console, MENU_COLUMN - 1, "99- End Session - Return to Main Menu");
    const float choice = askChoice(console);
    if (choice == 1.0f) {
        // The target is noted before the listing starts, for a later number that is not on the
        // menu to use.
        state.lastTarget = OutputTarget::Screen;
        listBeams(console, files, state.lastTarget, state.previousHeading);
    } else if (choice == 2.0f) {
        state.lastTarget = OutputTarget::Printer;
        listBeams(console, files, state.lastTarget, state.previousHeading);
    } else if (choice == 3.0f) {
        addCities(console, files);
    } else if (choice == 4.0f) {
        findCity(console, files, state.previousHeading);
    } else if (choice != 99.0f) {
        // A number not on the menu, such as 7, lists to the target last set by 1 or 2; 99 does
        // nothing here and so leads back to the main menu.
        listBeams(console, files, state.lastTarget, state.previousHeading);
    }
}

void showExitScreen(Console& console) {
    clearScreen(console);
    printEmptyLines(console, 12);
    tabTo(console, 39);
    printLine(console, "73");
}

void runProgram(Console& console, FileSystem& files) {
    showStartupNotice(console);
    ProgramState state;
    while (mainMenu(console, files, state)) {}
}

}  // namespace beamheading
