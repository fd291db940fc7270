#include "startup_notice.h"

namespace beamheading {

// The contact lines are padded to the same 28 characters, so that the
// centring starts all four at column 26 and they stand as a block. A
// distributor's build names its own address in the last (the build pads it).
#ifndef BEAMHEADING_CONTACT_ADDRESS
#define BEAMHEADING_CONTACT_ADDRESS "(set by your distributor)   "
#endif
constexpr StartupNotice NOTICE_TEXTS{
    {
        "beamheading is free software under the MIT licence: you may use, copy,",
        "change and pass it on, for any purpose, free or for a fee, as long as",
        "its copyright notice and licence (the file LICENSE) go with it. It comes",
        "with NO WARRANTY of any kind: check a heading before you trust a contact",
        "to it. Suggestions, corrections and cities to add are welcome, below.",
    },
    {
        "The beamheading project     ",
        "Its maintainers             ",
        "The project's issue tracker ",
        BEAMHEADING_CONTACT_ADDRESS,
    },
    {
        "New versions are published where you found this one, with a list of",
        "what changed. If you upload the program to a bulletin board or an",
        "archive, please name the upload BEAMHDnn, where nn is its version, and",
        "keep the README and the manual page with it.",
    },
};

static_assert(
    [] {
        for (const std::string_view line : NOTICE_TEXTS.contact) {
            // A line that is one blank short, 27 characters, stops the build.
            if (line.size() != CONTACT_LINE_LENGTH) return false;
        }
        return true;
    }(),
    "every contact line of the start-up notice is 28 characters long");

const StartupNotice STARTUP_NOTICE = NOTICE_TEXTS;

}  // namespace beamheading
