#include "guarded_run.h"

namespace beamheading {

int endWithFailure(Console& console, const std::string& message, bool endOpenLine) {
    try {
        if (endOpenLine) endLine(console);
        flushConsole(console);
    } catch (const std::exception&) {
        // The screen itself may be what failed; the message still goes out.
    }
    writeStandardError(messageLines(message));
    return 1;
}

}  // namespace beamheading
