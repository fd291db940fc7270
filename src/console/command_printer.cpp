#include "command_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/ending_signals.h"
#include "base/ending_signals_posix.h"
#include "base/fatal_error.h"

extern char** environ;

namespace beamheading {

namespace {

constexpr std::size_t PRINTER_BUFFER_BYTES = 1 << 16;

// The process group of the print command while a job is open, 0 otherwise.
// One printer is open at a time.
volatile std::sig_atomic_t openJobGroup = 0;

// Each signal that ends the program while a job is open cancels the job
// first, so that the printer is never handed half a listing as a finished
// job: the print command's process group is killed before it can see the end
// of its input, which would come when the program dies.
extern "C" void cancelJobAndEnd(int signal) {
    if (openJobGroup > 0) ::kill(-static_cast<pid_t>(openJobGroup), SIGKILL);
    // Then the program ends as the signal would have ended it.
    endBySignal(signal);
}

// The program the command starts, when its first word names one plainly
// (no assignment, no shell syntax, not one of the shell's own commands):
// "lp" of "lp -s"; empty otherwise.
std::string programOf(const std::string& command) {
    static constexpr std::string_view SHELL_OWN[] = {
        ".",      ":",      "alias",    "bg",     "break",   "cd",    "command", "continue", "echo", "eval",  "exec",
        "exit",   "export", "false",    "fg",     "getopts", "hash",  "if",      "jobs",     "kill", "local", "printf",
        "pwd",    "read",   "readonly", "return", "set",     "shift", "test",    "times",    "trap", "true",  "type",
        "ulimit", "umask",  "unalias",  "unset",  "until",   "wait",  "while",   "for",      "case"};
    const std::size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    const std::string word = command.substr(start, command.find(' ', start) - start);
    if (word.find_first_of("=$`'\"\\;&|<>()*?[]{}~!") != std::string::npos) return "";
    for (const std::string_view own : SHELL_OWN) {
        if (word == own) return "";
    }
    return word;
}

// True when the shell would find `program`: a path that can be run, or a
// name in a folder of PATH.
bool canRun(const std::string& program) {
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

// What to say when the printer command's program is not there, and which
// package brings it.
std::string missingProgramMessage(const std::string& command, const std::string& program) {
    const std::string bringer = program == "lp" ? "the package cups-client (apt install cups-client)"
                                                : "the program " + program + " or set another printer command";
    return "cannot print: " + program + " is not installed (the printer command \"" + command + "\").\nInstall " +
           bringer + ",\nthen print again.";
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

CommandPrinter::CommandPrinter(std::string command) : command_(std::move(command)) {
    buffer_.reserve(PRINTER_BUFFER_BYTES);
}

CommandPrinter::~CommandPrinter() {
    // A job still open here belongs to a listing that ended on an error: it
    // is cancelled, so that no half listing comes out of the printer.
    if (child_ > 0) {
        ::kill(-child_, SIGKILL);
        finishCommand();
    }
}

void CommandPrinter::startJob() {
    // A missing program is said plainly, before the shell says "not found".
    const std::string program = programOf(command_);
    if (!program.empty() && !canRun(program)) throw FatalError(missingProgramMessage(command_, program));
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw FatalError(std::string("cannot start the printer command \"") + command_ + "\": " + systemErrorText(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // The program ignores SIGPIPE (main.cpp); the command gets the ordinary
    // defaults. It runs in a process group of its own, so that cancelling a
    // job reaches every process of the command, and a Ctrl-C at the terminal
    // reaches the program, which cancels the job, rather than the command.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    for (const int signal : ENDING_SIGNALS) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // Caught before the command starts: a signal from here on cancels the job.
    caught_.emplace(cancelJobAndEnd);

    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), command_.data(), nullptr};
    const int error = posix_spawn(&child_, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        child_ = -1;
        restoreSignals();
        throw FatalError(std::string("cannot start the printer command \"") + command_ + "\": " + systemErrorText(error));
    }
    openJobGroup = child_;
    pipe_ = ends[1];
    writeError_ = 0;
}

void CommandPrinter::restoreSignals() {
    openJobGroup = 0;
    caught_.reset();
}

void CommandPrinter::write(std::string_view text) {
    if (child_ < 0) startJob();
    buffer_.append(text);
    if (buffer_.size() >= PRINTER_BUFFER_BYTES) sendBuffer();
}

void CommandPrinter::sendBuffer() {
    std::size_t done = 0;
    // A command that has stopped reading (lp with no destination exits at
    // once) gives EPIPE; the rest of the job is dropped and endJob reports it.
    while (writeError_ == 0 && done < buffer_.size()) {
        const ssize_t written = ::write(pipe_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            writeError_ = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

int CommandPrinter::finishCommand() {
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    int status = 0;
    while (waitpid(child_, &status, 0) < 0) {
        if (errno != EINTR) {
            status = -1;
            break;
        }
    }
    child_ = -1;
    buffer_.clear();
    restoreSignals();
    return status;
}

// How to choose a printer, said whenever a listing could not be printed.
constexpr const char* NOT_PRINTED =
    "the listing was not printed. Choose a printer: make one the\n"
    "default with lpadmin -d NAME, or set LPDEST=NAME and start again.";

void CommandPrinter::endJob() {
    if (child_ < 0) return;
    sendBuffer();
    const int writeError = writeError_;
    const int status = finishCommand();
    const std::string what = "the printer command \"" + command_ + "\"";
    if (status == -1) throw FatalError("lost track of " + what + "; the listing may not have been printed");
    // The shell's status when it could not find the command.
    constexpr int NOT_FOUND = 127;
    const std::string program = programOf(command_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == NOT_FOUND && !program.empty() && !canRun(program)) {
        throw FatalError(missingProgramMessage(command_, program));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw FatalError(what + " failed (" + describeStatus(status) + "):\n" + NOT_PRINTED);
    }
    if (writeError != 0) {
        throw FatalError(what + " stopped reading the listing (" + systemErrorText(writeError) +
                         "); the listing was not printed whole");
    }
}

}  // namespace beamheading
