/*
 * Builds the help from fixed blocks of text: a usage list, one block of options for each group of
 * commands, and closing notes. The whole help is all the blocks in a row; a command's own help is
 * its line cut from the usage list, then the blocks that concern it, then the notes. The desk's
 * help also picks single options out of other commands' blocks, so each option is described in one
 * place. That picking goes by indentation and line ends, which makes the layout of the blocks a
 * rule and not only a matter of looks.
 */
#include "help_text.h"

#include <algorithm>

#include <initializer_list>

namespace beamheading {

namespace {

// Printed whole and also searched by usageOf, so each command needs a line here holding
// "beamheading", one space, its name and another space. The seven spaces of indentation are as
// wide as "Usage: ", which takes their place when a line is shown alone.
constexpr std::string_view USAGE =
    "Usage: beamheading                      the interactive program (menus)\n"
    "       beamheading list [OPTIONS]       every city of the table\n"
    "       beamheading find PREFIX [OPTIONS]  the cities whose names begin so\n"
    "       beamheading to PLACE... [OPTIONS]  each position, call, city, prefix\n"
    "       beamheading call CALL... [-] [OPTIONS]  the DXCC entity of each call sign\n"
    "       beamheading dxcc [OPTIONS]       every DXCC entity: the wall chart\n"
    "       beamheading map [MAP OPTIONS]    the great-circle map, as SVG\n"
    "       beamheading turn [DEGREES] [OPTIONS]  turn the beam, or say where it is\n"
    "       beamheading spots [HOST[:PORT] | -] [OPTIONS]  the DX cluster, headed\n"
    "       beamheading log FILE... [OPTIONS]  entities worked and confirmed\n"
    "       beamheading station [CALL POSITION] [OPTIONS]  show or set the station\n"
    "       beamheading tune [KHZ [MODE]] [--rig=HOST[:PORT]]  tune the radio\n"
    "       beamheading desk [HOST[:PORT] | -] [OPTIONS]  the live view, in a browser\n"
    "       beamheading qso CALL [OPTIONS]  log a QSO: one ADIF record appended\n"
    "       beamheading -h | --help | --version;  COMMAND --help: its own part\n"
    "\n"
    "Beam headings (degrees from true north) and distances from your station\n"
    "to the cities of a city table. Without arguments the program is driven by\n"
    "numbered menus; the commands write to standard output and end.\n"
    "list and find with no options write the interactive listing's lines, in\n"
    "its single precision; every other output is worked out in double\n"
    "precision from the positions as typed.\n";

// Like the blocks after it, this begins with an empty line, so that blocks can be joined with
// nothing between them. An option's line is indented by exactly two spaces, the lines that go on
// with it by three or more, and headings not at all.
constexpr std::string_view REPORT_OPTIONS =
    "\n"
    "Options of list, find, to, call and dxcc:\n"
    "  --from=POSITION  work from this position, not station.dat's\n"
    "  --long-path      add the long-path heading and distance\n"
    "  --km             distances in kilometres\n"
    "  --locator        add each city's grid locator\n"
    "  --sort=ORDER     table (the default), heading, distance or name;\n"
    "                   dxcc: prefix too (not for call)\n"
    "  --csv            comma-separated values, every column, a header row\n"
    "  --sun[=DATE]     sunrise and sunset (UTC) at each place on DATE\n"
    "                   (2026-12-22 or now; default today, UTC); to and call: the\n"
    "                   path's grey-line windows too. 21:47- is the UTC day\n"
    "                   before DATE, 01:10+ the day after\n"
    "  -i, --ignore-case  find: letter case and accents set aside (sao finds\n"
    "                   Sao Paulo and São Tomé)\n";

// The desk's help takes several options from here by name. The closing line about CALL begins at
// the margin, which ends the text of --needed: without that it would be copied into the desk's
// help as well.
constexpr std::string_view COUNTRY_OPTIONS =
    "\n"
    "Options of call, dxcc, map --dxcc, spots and log (--cty: to too):\n"
    "  --cty=FILE       the country file; else cty.dat here, Debian's\n"
    "                   (hamradio-files), or the copy the program ships\n"
    "  --verbose        name the country file read, on standard error\n"
    "  --dxcc-table=FILE  the DXCC numbers (default the table installed)\n"
    "  --areas=FILE     the call areas a call's beam goes to (default the table\n"
    "                   installed; none: each call to its entity's point)\n"
    "  --all            call and dxcc: the entities for some contests only, too\n"
    "  --continent=XX   dxcc and spots: only AF, AN, AS, EU, NA, OC or SA\n"
    "  --log=FILE       dxcc, map and spots: an ADIF log (as often as you like)\n"
    "  --needed[=confirmed]  dxcc and spots: only what the log has not worked\n"
    "                   (or not confirmed); --band=BAND: not on that band\n"
    "CALL is letters, digits and '/'; call - reads more from standard input.\n";

// Map's own help leaves out the report options, so the heading names --from and --km, and
// --long-path is described again here for a drawn path.
constexpr std::string_view MAP_OPTIONS =
    "\n"
    "Options of map (and --from and --km):\n"
    "  --size=PIXELS    the image's width and height (default 1000)\n"
    "  --rings=STEP     miles (or km) between distance rings\n"
    "  --radius=DIST    the chart out to that far only (2500km, 1500mi)\n"
    "  --to=PREFIX      draw the path to the cities whose names begin so\n"
    "                   (as often as you like), with heading and distance\n"
    "  --long-path      each path the long way round too, dashed\n"
    "  --at=TIME        the grey line: night and twilight shaded, the sun\n"
    "                   marked; TIME is now, or UTC as 2026-12-22T18:30Z,\n"
    "                   2026-12-22T18:30 or \"2026-12-22 18:30\" (a time\n"
    "                   without a zone is UTC)\n"
    "  --dxcc           the DXCC entities as the dots, named by prefix;\n"
    "                   --to then takes a call sign (to its call area) or\n"
    "                   prefix\n"
    "  --log=FILE       each QSO of an ADIF log a square coloured by its band\n"
    "                   (--band, --mode: those QSOs only);\n"
    "                   with --dxcc, the entities confirmed, worked, needed\n"
    "  -o FILE          write the map to FILE (replaced whole); without it\n"
    "                   the SVG goes to a pipe or a file, never a terminal\n";

// The defaults are plain text, here and in the other blocks: a change of one in the program must
// be made here by hand too. The desk's help takes --rotator, --tolerance and --wait from this
// block.
constexpr std::string_view TURN_OPTIONS =
    "\n"
    "Turning the beam, through Hamlib's rotctld (to, find, call and spots with\n"
    "--turn, and turn):\n"
    "  --turn           turn the beam to the first place (long path: its heading)\n"
    "  --rotator=HOST[:PORT]  the daemon (default $BEAMHEADING_ROTATOR, or\n"
    "                   localhost:4533); [::1]:4533 for IPv6\n"
    "  --tolerance=DEG  there when this near (default 2)\n"
    "  --wait=SECONDS   the most a turn may take (default 180)\n"
    "  --no-wait        send the heading and end\n"
    "  --dxcc           turn alone: the entities near the beam, not the cities\n";

// Where two options share a line, as --count and --for do, optionLines knows the line by the first
// alone. The desk's help takes neither HOST nor --at from here, as its own block words them for
// itself.
constexpr std::string_view SPOTS_OPTIONS =
    "\n"
    "Options of spots (and --long-path, --km, --csv, --cty, --turn):\n"
    "  HOST[:PORT]      the DX cluster node (port 7300 unless given; default\n"
    "                   $BEAMHEADING_CLUSTER); - reads spot lines from input\n"
    "  --login=CALL     log in with CALL (default the station's call sign)\n"
    "  --send=TEXT      a command for the node once logged in (repeatable)\n"
    "  --band=BAND      only spots on BAND: 160m ... 70cm (repeatable)\n"
    "  --dx=PREFIX      only spotted calls that begin so\n"
    "  --spotter-continent=XX  only spots heard on that continent\n"
    "  --mode=GROUP     only cw, phone or digital spots (the comment's mode,\n"
    "                   else the band plan's)\n"
    "  --comments       each spot's spotter and whole comment, on a line under it\n"
    "  --repeats        a call spotted again on its band within 10 minutes too\n"
    "  --watch=CALL,...  mark the spots of these calls and prefixes (desk too)\n"
    "  --bell           ring the terminal's bell for a watched spot or a new one\n"
    "  --tune           put the radio on each new spot (see tune)\n"
    "  --hold=SECONDS   --turn, --tune: at most one so often (default 60)\n"
    "  --count=N, --for=SECONDS  end after N spots, or so long\n"
    "  --at=TIME        a recording replayed: the clock starts at TIME (as map\n"
    "                   takes it) and runs on; a spot's HHMM is on that day\n"
    "  --timeout=SECONDS  the longest wait for the login prompt (default 30)\n";

// Shown whole for tune and spots; the desk's help takes only --rig, so that entry has to make
// sense without the rest.
constexpr std::string_view TUNE_OPTIONS =
    "\n"
    "The radio, through Hamlib's rigctld (tune, and spots with --tune):\n"
    "  KHZ [MODE]       the frequency in kHz (14025.0; 100 to 10,000,000, as\n"
    "                   Hamlib's rigs take them) and the mode as Hamlib\n"
    "                   names it (CW, USB, LSB, FM, AM, RTTY, PKTUSB) or as a\n"
    "                   spot does (SSB, FT8); without one, the band plan's;\n"
    "                   tune alone says where the radio is\n"
    "  --split=KHZ      tune: transmit on KHZ (split); without it, split off\n"
    "  --rig=HOST[:PORT]  the daemon (default $BEAMHEADING_RIG, or\n"
    "                   localhost:4532); [::1]:4532 for IPv6\n";

// The heading speaks of options "below" because sharedDeskOptions is added straight after this
// block, with no empty line or heading between. 8073 repeats DESK_PORT of desk_command.cpp, and
// nothing ties the two together: change both.
constexpr std::string_view DESK_OPTIONS =
    "\n"
    "Options of desk (and those below it shares with spots, call and turn):\n"
    "  HOST[:PORT] | -  the spots, from a node or standard input\n"
    "  --listen=ADDRESS:PORT  where the page is served (default 127.0.0.1:8073;\n"
    "                   another address prints the URL with its token)\n"
    "  --beamwidth=DEG  the beam's wedge on the map (default 60)\n"
    "  --radius=DIST    the map out to that far only (2500km, 1500mi)\n"
    "  --token-file=FILE  keep the token from one start to the next\n"
    "  --at=TIME        the clock starts at TIME, as spots takes it\n";

// --band and --mode mean something else here than for spots. The same name may stand in several
// blocks, since optionLines searches just the one it is given.
constexpr std::string_view LOG_OPTIONS =
    "\n"
    "Options of log (and --cty, --verbose):\n"
    "  FILE...          ADIF logs (.adi): the entities worked and confirmed\n"
    "                   (QSL_RCVD or LOTW_QSL_RCVD Y or V), 160m to 70cm\n"
    "  --band=BAND      only that band's column (repeatable)\n"
    "  --mode=GROUP     only the QSOs of cw, phone or digital (dxcc --needed too)\n"
    "  --csv            comma-separated values, a header row\n";

// --log here is the file written to, while in the country options it is a log to read, so the two
// entries are kept apart.
constexpr std::string_view QSO_OPTIONS =
    "\n"
    "Options of qso (and --cty, --areas, --dxcc-table, --verbose):\n"
    "  CALL             the station worked; its entity, DXCC number and zones\n"
    "                   as call finds them (its call area's zones)\n"
    "  --khz=KHZ        the frequency (14025.5), its band found; or\n"
    "  --band=BAND      the band alone (20m); with neither, the rig's frequency\n"
    "  --mode=MODE      as ADIF names a mode or submode: CW, SSB, USB, AM, FM,\n"
    "                   RTTY, PSK31, FT8, FT4 (written as MFSK and FT4), JS8...;\n"
    "                   without it, the rig's (a data mode must be given)\n"
    "  --sent=RST --rcvd=RST  the reports (default 599 for CW and the modes\n"
    "                   read by ear, 59 for phone, -10 for FT8, FT4 and the like)\n"
    "  --at=TIME        when (as map takes it); default now, UTC\n"
    "  --comment=TEXT   the record's COMMENT\n"
    "  --log=FILE       the log appended to (default $BEAMHEADING_LOG, or\n"
    "                   log.adi here); a new one begins with an ADIF header\n"
    "  --rig=HOST[:PORT]  the rig the frequency and mode are read from\n"
    "  --dupe-ok        log it though the log has the call on that band and\n"
    "                   mode within 10 minutes, or in that mode group that day\n";

// "POSITION as below" points to the notes, so this block has to come before them wherever it is
// shown.
constexpr std::string_view STATION_OPTIONS =
    "\n"
    "station alone shows station.dat; station CALL POSITION writes a new one of\n"
    "what is given, as the menus do (POSITION as below: 33:52S,151:13E or a\n"
    "locator); the texts alone change those of the present record:\n"
    "  --name=\"FIRST LAST\" --street=TEXT --city=TEXT --state=TEXT\n";

// Ends every help page, the whole one and each command's own. Other blocks lean on it for what a
// POSITION is.
constexpr std::string_view NOTES =
    "\n"
    "A POSITION is one argument: a grid locator of 2 to 8 characters (FN31pr),\n"
    "or latitude and longitude with hemisphere letters, decimal or with\n"
    "minutes and seconds: 40.5N,74W  40:30N,74:00:00W  \"33.87S 151.21E\".\n"
    "Signed numbers are refused: the data files count west as positive.\n"
    "\n"
    "Files, in the current folder, their names in any letter case:\n"
    "  station.dat   your station: call sign, name, address, position\n"
    "  location.dat  the city table: name, state or country, position (the\n"
    "                commands use the installed starter table without one)\n"
    "  cty.dat       the country file (country-files.com), if you keep one\n"
    "\n"
    "Exit status: 0 when done (after \"99\" at the main menu); 1 when something\n"
    "failed (a data file, the screen, the keyboard input, the printer), with a\n"
    "message on standard error; 2 for a command line it can't act on.\n"
    "See beamheading(1).\n";

// Adds nothing between the parts: each block brings its own empty line at the top and newline at
// the end.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

// The lines of a section's options named in `names`, each with the lines
// that go on with it.
std::string optionLines(std::string_view section, std::initializer_list<std::string_view> names) {
    // Lines are copied unchanged and in the section's order, whatever the order of the names. A
    // name the section doesn't have adds nothing and raises no error, so a renamed option must be
    // renamed in the callers' lists too.
    std::string kept;
    // Carries the choice made at an option's line over to the lines that go on with it.
    bool keeping = false;
    for (std::string_view rest = section; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        // The newline stays with its line. The section must end in one: without it find gives
        // npos, end + 1 wraps to 0, and the loop would take empty lines for ever.
        const std::string_view line = rest.substr(0, end + 1);
        rest.remove_prefix(line.size());
        // Exactly two spaces: a new option begins, and the choice is made afresh.
        if (line.starts_with("  ") && !line.starts_with("   ")) {
            // The name runs from the third character to the first '=', '[', space or newline. In "
            // --band=BAND" the '=' is at 8, so 8 - 2 = 6 characters are taken: "--band". "
            // --needed[=confirmed]" gives "--needed" in the same way.
            const std::string_view option = line.substr(2, line.find_first_of("=[ \n", 2) - 2);
            // The whole name must match, so asking for "--wait" doesn't bring "--no-wait" along.
            keeping = std::find(names.begin(), names.end(), option) != names.end();
        } else if (!line.starts_with("   ")) {
            // A heading or an empty line ends the option before it. A line of three or more spaces
            // reaches neither branch and leaves the choice as it was.
            keeping = false;
        }
        if (keeping) kept += line;
    }
    return kept;
}

// The desk's options from the other commands' sections.
std::string sharedDeskOptions() {
    // The calls stand in the order the options are shown. Headings are dropped on the way, so the
    // four pieces read as one list under the desk's own heading.
    return optionLines(SPOTS_OPTIONS, {"--login", "--send", "--band", "--dx", "--spotter-continent", "--mode",
                                       "--repeats", "--watch", "--timeout"}) +
           optionLines(COUNTRY_OPTIONS,
                       {"--cty", "--verbose", "--dxcc-table", "--areas", "--continent", "--log", "--needed"}) +
           optionLines(TURN_OPTIONS, {"--rotator", "--tolerance", "--wait"}) +
           optionLines(TUNE_OPTIONS, {"--rig"});
}

// The usage line of one command.
std::string usageOf(std::string_view command) {
    // The space at the end makes the key a whole word, so a command whose name only begins
    // another's can't find the wrong line.
    const std::string key = "beamheading " + std::string(command) + " ";
    std::string_view lines = USAGE;
    while (!lines.empty()) {
        // USAGE ends in a newline, so each round finds one and the view gets shorter until it is
        // empty.
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end + 1);
        if (line.find(key) != std::string_view::npos) {
            std::string usage(line);
            // Cuts off the indentation, or the "Usage: " already there, so that the word stands
            // once. The line keeps its newline, and the empty line at the top of the next block
            // then sets the two apart.
            return "Usage: " + usage.substr(usage.find("beamheading"));
        }
        lines.remove_prefix(end + 1);
    }
    // Reached only for a command with no line in the list; those helpTextOf passes all have one.
    return std::string(USAGE);
}

}  // namespace

std::string helpText() {
    // A new block must be added here as well as to its command's page below: neither list is made
    // from the other.
    return joined({USAGE, REPORT_OPTIONS, COUNTRY_OPTIONS, MAP_OPTIONS, TURN_OPTIONS, SPOTS_OPTIONS, TUNE_OPTIONS,
                   DESK_OPTIONS, LOG_OPTIONS, QSO_OPTIONS, STATION_OPTIONS, NOTES});
}

// Each branch puts the command's own options first, then those it shares, then the notes. A new
// command needs a branch here and a line in USAGE; without the branch it gets the whole help.
std::string helpTextOf(std::string_view command) {
    // The headings in the blocks say which options belong to which command, so these three can
    // share one page.
    if (command == "list" || command == "find" || command == "to") {
        return usageOf(command) + joined({REPORT_OPTIONS, TURN_OPTIONS, NOTES});
    }
    if (command == "call" || command == "dxcc") {
        // The page above with the country options added, as these two look up entities.
        return usageOf(command) + joined({REPORT_OPTIONS, COUNTRY_OPTIONS, TURN_OPTIONS, NOTES});
    }
    if (command == "map") return usageOf(command) + joined({MAP_OPTIONS, COUNTRY_OPTIONS, NOTES});
    if (command == "turn") return usageOf(command) + joined({TURN_OPTIONS, NOTES});
    if (command == "spots") {
        return usageOf(command) + joined({SPOTS_OPTIONS, COUNTRY_OPTIONS, TURN_OPTIONS, TUNE_OPTIONS, NOTES});
    }
    if (command == "tune") return usageOf(command) + joined({TUNE_OPTIONS, NOTES});
    // Only the chosen options of spots, call, turn and tune are added, where spots shows those
    // blocks whole.
    if (command == "desk") return usageOf(command) + std::string(DESK_OPTIONS) + sharedDeskOptions() + std::string(NOTES);
    if (command == "log") return usageOf(command) + joined({LOG_OPTIONS, NOTES});
    if (command == "station") return usageOf(command) + joined({STATION_OPTIONS, NOTES});
    if (command == "qso") return usageOf(command) + joined({QSO_OPTIONS, NOTES});
    return helpText();
}

}  // namespace beamheading
