#pragma once
// Console doubles: a screen that records every screen and line, a keyboard
// that answers from a script, a printer that records its lines and jobs.

#include <deque>
#include <string>
#include <vector>

#include "base/text_columns.h"
#include "console/console.h"

namespace beamheading::testing {

/// Splits written text into lines; "\n" ends a line.
class LineRecorder {
public:
    void write(std::string_view text) {
        for (const char c : text) {
            if (c == '\n') {
                lines.push_back(open);
                open.clear();
            } else {
                open += c;
            }
        }
    }
    std::vector<std::string> lines;  // ended lines
    std::string open;                // the line being written
};

class RecordingScreen final : public Screen {
public:
    RecordingScreen() { screens.emplace_back(); }
    void write(std::string_view text) override {
        transcript.append(text);
        screens.back().write(text);
    }
    void clear() override {
        transcript += '\f';
        screens.emplace_back();
    }
    void flush() override { ++flushes; }

    /// The ended lines of the screen now shown.
    const std::vector<std::string>& current() const { return screens.back().lines; }

    std::vector<LineRecorder> screens;  // one per clearScreen, the first before any
    std::string transcript;             // everything, a form feed for each clear
    int flushes = 0;
};

class ScriptedKeyboard final : public Keyboard {
public:
    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::vector<std::string> answers) : answers_(answers.begin(), answers.end()) {}
    void add(std::string answer) { answers_.push_back(std::move(answer)); }
    bool readLine(std::string& line) override {
        if (answers_.empty()) return false;
        line = answers_.front().substr(0, MAX_ENTRY_BYTES + 1);  // as the real keyboard keeps it
        answers_.pop_front();
        return true;
    }
    bool echoesInput() const override { return false; }
    std::size_t unread() const { return answers_.size(); }

private:
    std::deque<std::string> answers_;
};

class RecordingPrinter final : public Printer {
public:
    void write(std::string_view text) override {
        if (!jobOpen) {
            jobOpen = true;
            jobs.emplace_back();
        }
        jobs.back().write(text);
    }
    void endJob() override { jobOpen = false; }

    std::vector<LineRecorder> jobs;
    bool jobOpen = false;
};

/// The three doubles wired into a Console.
struct TestConsole {
    explicit TestConsole(std::vector<std::string> answers = {}) : keyboard(std::move(answers)) {}
    RecordingScreen screen;
    ScriptedKeyboard keyboard;
    RecordingPrinter printer;
    Console console{screen, keyboard, printer};
};

/// The 1-based column at which `text` starts in `line`, or 0 when absent.
inline int columnOf(const std::string& line, std::string_view text) {
    const std::size_t at = line.find(text);
    return at == std::string::npos ? 0 : columnsOf(std::string_view(line).substr(0, at)) + 1;
}

}  // namespace beamheading::testing
