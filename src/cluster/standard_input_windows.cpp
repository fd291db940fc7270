#include <windows.h>

#include "base/ending_signals.h"
#include "base/wide_text_windows.h"
#include "net/tcp_connection.h"
#include "standard_input.h"

namespace beamheading {

namespace {

constexpr DWORD BLOCK_BYTES = 1 << 16;
constexpr DWORD SLICE_MS = 20;

[[noreturn]] void failToRead() {
    throw FatalError("cannot read the spots on standard input (" + systemErrorText(GetLastError()) + ")");
}

}  // namespace

long readStandardInput(std::string& into, std::chrono::steady_clock::time_point deadline) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A pipe is looked into until something has come; a file (or the
    // console, a line at a time) is read as it is, and so is a pipe that
    // can't be looked into (Wine's, from a POSIX pipe): then the deadline
    // waits for the read.
    if (GetFileType(input) == FILE_TYPE_PIPE) {
        for (;;) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            DWORD waiting = 0;
            if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) {
                if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
                break;
            }
            if (waiting > 0) break;
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            Sleep(SLICE_MS);
        }
    }
    char block[BLOCK_BYTES];
    DWORD got = 0;
    if (!ReadFile(input, block, BLOCK_BYTES, &got, nullptr)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        failToRead();
    }
    into.append(block, got);
    return static_cast<long>(got);
}

}  // namespace beamheading
