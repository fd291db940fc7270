#pragma once
// What --help shows: the interactive program, the commands and their options.

namespace beamheading {

inline constexpr const char* HELP_TEXT =
    "Usage: beamheading                      the interactive program (menus)\n"
    "       beamheading list [OPTIONS]       every city of the table\n"
    "       beamheading find PREFIX [OPTIONS]  the cities whose names begin so\n"
    "       beamheading to POSITION... [OPTIONS]  each position given\n"
    "       beamheading map [MAP OPTIONS]    the great-circle map, as SVG\n"
    "       beamheading -h | --help | --version\n"
    "\n"
    "Beam headings (degrees from true north) and distances from your station\n"
    "to the cities of a city table. Without arguments the program is driven by\n"
    "numbered menus; list, find and to write to standard output and end:\n"
    "with no options, the lines of the interactive listing.\n"
    "\n"
    "Options of list, find and to:\n"
    "  --from=POSITION  work from this position, not station.dat's\n"
    "  --long-path      add the long-path heading and distance\n"
    "  --km             distances in kilometres\n"
    "  --locator        add each city's grid locator\n"
    "  --sort=ORDER     table (the default), heading, distance or name\n"
    "  --csv            comma-separated values, every column, a header row\n"
    "  -i, --ignore-case  find: letter case and accents set aside (sao finds\n"
    "                   Sao Paulo and São Tomé)\n"
    "\n"
    "Options of map (and --from and --km):\n"
    "  --size=PIXELS    the image's width and height (default 1000)\n"
    "  --rings=STEP     miles (or km) between distance rings\n"
    "  --to=PREFIX      draw the path to the cities whose names begin so\n"
    "  -o FILE          write the map to FILE (replaced whole)\n"
    "\n"
    "A POSITION is one argument: a grid locator of 2 to 8 characters (FN31pr),\n"
    "or latitude and longitude with hemisphere letters, decimal or with\n"
    "minutes and seconds: 40.5N,74W  40:30N,74:00:00W  \"33.87S 151.21E\".\n"
    "Signed numbers are refused: the data files count west as positive.\n"
    "\n"
    "Files, in the current folder, their names in any letter case:\n"
    "  station.dat   your station: call sign, name, address, position\n"
    "  location.dat  the city table: name, state or country, position\n"
    "\n"
    "Exit status: 0 when done (after \"99\" at the main menu); 1 when something\n"
    "failed (a data file, the screen, the keyboard input, the printer), with a\n"
    "message on standard error; 2 for a command line it can't act on.\n"
    "See beamheading(1).\n";

}  // namespace beamheading
