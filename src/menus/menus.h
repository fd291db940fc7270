#pragma once
// The program's flow: the start-up notice, the main menu, the beam heading
// and distance menu, and the exit screen. runProgram is the only loop of
// control: every operation runs to its end and comes back to the main menu.
//
// What this library offers:
// - runProgram, the program's entry
// - ProgramState, the little the program remembers during a run
// - the screens, for tests: showStartupNotice, mainMenu, beamMenu, showExitScreen
// - the beam menu's listing and search (listing_screens.h), the station
//   dialogue (station_dialogue.h), the city dialogue (city_dialogue.h) and
//   the texts they store (storable_text.h)

#include "console/console.h"
#include "datafiles/file_system.h"

namespace beamheading {

struct ProgramState {
    OutputTarget lastTarget = OutputTarget::Screen;  // set only by beam menu 1 and 2
    float previousHeading = 0;                       // the last heading worked out, never reset
};

/// Shows the notice, then the main menu again and again until the operator
/// exits (99), then the exit screen.
void runProgram(Console& console, FileSystem& files);

void showStartupNotice(Console& console);
/// One main menu screen and its dispatch; false once the operator chose to exit.
bool mainMenu(Console& console, FileSystem& files, ProgramState& state);
/// One beam menu screen and its dispatch.
void beamMenu(Console& console, FileSystem& files, ProgramState& state);
void showExitScreen(Console& console);

}  // namespace beamheading
