#pragma once
// The real line printer: the system's print spooler, reached through a
// printer command fixed when the program is built (BEAMHEADING_PRINTER_COMMAND,
// by default "lp -s"). Each listing is one print job: the command is started
// by the first line, the lines are written to its standard input, and endJob
// closes the input and waits for the command. A command that can't be
// started, that stops reading, or that ends with a failure status makes
// endJob throw FatalError: a listing is never lost without a word.
// Nothing the operator types ever reaches the command.
//
// A job is cancelled, never handed over half done: when a listing fails,
// and when SIGTERM, SIGHUP or SIGINT ends the program while a job is open,
// the command is killed before it sees the end of its input.

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>

#include "base/ending_signals.h"
#include "devices.h"

namespace beamheading {

class CommandPrinter final : public Printer {
public:
    explicit CommandPrinter(std::string command);
    ~CommandPrinter() override;
    CommandPrinter(const CommandPrinter&) = delete;
    CommandPrinter& operator=(const CommandPrinter&) = delete;

    void write(std::string_view text) override;
    void endJob() override;

private:
    void startJob();
    void sendBuffer();
    int finishCommand();
    void restoreSignals();

    std::string command_;
    std::string buffer_;
    pid_t child_ = -1;
    int pipe_ = -1;
    int writeError_ = 0;
    // The signals that end the program, caught while a job is open.
    std::optional<EndingSignalsCaught> caught_;
};

}  // namespace beamheading
