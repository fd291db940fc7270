#include <windows.h>

#include <atomic>

#include "ending_signals.h"

// Windows has no ending signals: the console calls a control handler, on a
// thread of its own, for Ctrl-C, Ctrl-Break, the window closed, a log-off
// and a shutdown. The handler of the innermost EndingSignalsCaught gets
// them as the signal that stands for each.

namespace beamheading {

namespace {

// The handlers caught now, innermost last; depth 0: the console's default.
constexpr int MOST_NESTED = 8;
std::atomic<void (*)(int)> handlers[MOST_NESTED];
std::atomic<int> depth{0};

int signalOf(DWORD event) {
    if (event == CTRL_C_EVENT) return SIGINT;
    if (event == CTRL_BREAK_EVENT) return SIGBREAK;
    return SIGTERM;
}

BOOL WINAPI onConsoleControl(DWORD event) {
    const int at = depth.load();
    if (at == 0) return FALSE;
    handlers[at - 1].load()(signalOf(event));
    // A window being closed ends the process once this returns: give the
    // program the time Windows allows to undo what it must and end itself.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(4000);
    return TRUE;
}

}  // namespace

struct EndingSignalsCaught::Saved {
    bool caught = false;
};

EndingSignalsCaught::EndingSignalsCaught(void (*handler)(int)) : saved_(std::make_unique<Saved>()) {
    const int at = depth.load();
    if (at == MOST_NESTED) return;
    handlers[at].store(handler);
    depth.store(at + 1);
    if (at == 0) SetConsoleCtrlHandler(onConsoleControl, TRUE);
    saved_->caught = true;
}

EndingSignalsCaught::~EndingSignalsCaught() {
    if (!saved_->caught) return;
    const int at = depth.load() - 1;
    depth.store(at);
    if (at == 0) SetConsoleCtrlHandler(onConsoleControl, FALSE);
}

void endBySignal(int) {
    // The status a console program ended by Ctrl-C has.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void ignoreBrokenPipes() {
    // A write to a closed pipe fails on Windows: there is nothing to ignore.
}

void ignoreFileSizeLimitSignal() {
    // Windows has no file size limit a signal tells of.
}

void keepEndingSignalsFromThisThread() {}

}  // namespace beamheading
