#include "terminal_devices.h"

#include <algorithm>

#include "base/fatal_error.h"

namespace beamheading {

void TerminalScreen::write(std::string_view text) {
    // On a terminal too the screen goes out in blocks: when the block is
    // full, and whenever the console flushes (before the keyboard is read,
    // before a pause, at the end), so that a person sees every prompt.
    buffer_.append(text);
    if (buffer_.size() >= BLOCK_BYTES) flush();
}

void TerminalScreen::flush() {
    try {
        writeAll(buffer_);
    } catch (const FatalError&) {
        buffer_.clear();  // never written twice
        throw;
    }
    buffer_.clear();
}

bool TerminalKeyboard::readLine(std::string& line) {
    // The line is gathered block by block; beyond MAX_ENTRY_BYTES + 1 bytes
    // the rest of it is read and dropped.
    line.clear();
    bool any = false;
    for (;;) {
        if (next_ == buffer_.size() && !fill()) break;
        any = true;
        const std::size_t end = buffer_.find('\n', next_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        const std::size_t room = MAX_ENTRY_BYTES + 1 - std::min(line.size(), MAX_ENTRY_BYTES + 1);
        line.append(buffer_, next_, std::min(stop - next_, room));
        next_ = stop;
        if (end != std::string::npos) {
            ++next_;
            break;
        }
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace beamheading
