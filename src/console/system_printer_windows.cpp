#include <windows.h>

#include <atomic>
#include <cstdio>
#include <optional>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/wide_text_windows.h"
#include "system_printer.h"

namespace beamheading {

namespace {

constexpr std::size_t PRINTER_BUFFER_BYTES = 1 << 16;

// The spooler's handle while a job is open; one printer is open at a time.
std::atomic<HANDLE> openJobPrinter{nullptr};

// Ctrl-C or the window closed while a job is open cancels the job first:
// the printer is never handed half a listing as a finished job.
extern "C" void cancelJobAndEnd(int signal) {
    if (const HANDLE printer = openJobPrinter.exchange(nullptr)) AbortPrinter(printer);
    endBySignal(signal);
}

constexpr const char* NOT_PRINTED =
    "the listing was not printed. Choose a printer: make one the default\n"
    "in Settings, Bluetooth & devices, Printers & scanners, and print again.";

// A job of the default printer, in the spooler's TEXT form: the print
// processor sets the lines on the page itself (CR LF line ends, a form feed
// a new page).
class SpoolerPrinter final : public Printer {
public:
    ~SpoolerPrinter() override { cancel(); }

    void write(std::string_view text) override {
        if (printer_ == nullptr) startJob();
        for (const char c : text) {
            if (c == '\n') buffer_.push_back('\r');
            buffer_.push_back(c);
        }
        if (buffer_.size() >= PRINTER_BUFFER_BYTES) send();
    }

    void endJob() override {
        if (printer_ == nullptr) return;
        try {
            send();
        } catch (const FatalError&) {
            cancel();
            throw;
        }
        const bool ended = EndPagePrinter(printer_) && EndDocPrinter(printer_);
        const DWORD error = GetLastError();
        ClosePrinter(openJobPrinter.exchange(nullptr));
        printer_ = nullptr;
        caught_.reset();
        if (!ended)
            throw FatalError("the print spooler did not take the listing (" + systemErrorText(error) + "):\n" +
                             NOT_PRINTED);
    }

private:
    void startJob() {
        DWORD size = 0;
        GetDefaultPrinterW(nullptr, &size);
        std::wstring name(size, L'\0');
        if (size == 0 || !GetDefaultPrinterW(name.data(), &size)) {
            throw FatalError("cannot print: Windows has no default printer;\n" + std::string(NOT_PRINTED));
        }
        HANDLE printer = nullptr;
        if (!OpenPrinterW(name.data(), &printer, nullptr)) {
            throw FatalError("cannot open the printer " + utf8Of(name.c_str()) + " (" +
                             systemErrorText(GetLastError()) + "):\n" + NOT_PRINTED);
        }
        wchar_t document[] = L"beamheading listing";
        wchar_t kind[] = L"TEXT";
        DOC_INFO_1W job{document, nullptr, kind};
        caught_.emplace(cancelJobAndEnd);
        openJobPrinter.store(printer);
        printer_ = printer;
        if (StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&job)) == 0 || !StartPagePrinter(printer)) {
            const DWORD error = GetLastError();
            cancel();
            throw FatalError("the print spooler refused the listing (" + systemErrorText(error) + "):\n" + NOT_PRINTED);
        }
    }

    void send() {
        std::size_t done = 0;
        while (done < buffer_.size()) {
            DWORD written = 0;
            if (!WritePrinter(printer_, buffer_.data() + done, static_cast<DWORD>(buffer_.size() - done), &written) ||
                written == 0) {
                buffer_.clear();
                throw FatalError("the print spooler stopped taking the listing (" + systemErrorText(GetLastError()) +
                                 "); the listing was not printed whole");
            }
            done += written;
        }
        buffer_.clear();
    }

    // A job still open here belongs to a listing that ended on an error.
    void cancel() {
        if (const HANDLE printer = openJobPrinter.exchange(nullptr)) {
            AbortPrinter(printer);
            ClosePrinter(printer);
        }
        printer_ = nullptr;
        buffer_.clear();
        caught_.reset();
    }

    HANDLE printer_ = nullptr;
    std::string buffer_;
    std::optional<EndingSignalsCaught> caught_;
};

// The command the build names, started through the command processor with
// the listing on its standard input; its status says whether it printed.
class PipePrinter final : public Printer {
public:
    explicit PipePrinter(std::string command) : command_(std::move(command)) {}
    ~PipePrinter() override {
        if (pipe_ != nullptr) _pclose(pipe_);
    }
    void write(std::string_view text) override {
        if (pipe_ == nullptr) {
            pipe_ = _wpopen(wideOf(command_).c_str(), L"wb");
            if (pipe_ == nullptr) throw FatalError("cannot start the printer command \"" + command_ + "\"");
        }
        if (std::fwrite(text.data(), 1, text.size(), pipe_) != text.size()) failed_ = true;
    }
    void endJob() override {
        if (pipe_ == nullptr) return;
        const int status = _pclose(pipe_);
        pipe_ = nullptr;
        if (status != 0 || failed_) {
            failed_ = false;
            throw FatalError("the printer command \"" + command_ + "\" failed (exit status " + std::to_string(status) +
                             "):\n" + NOT_PRINTED);
        }
    }

private:
    std::string command_;
    std::FILE* pipe_ = nullptr;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Printer> systemPrinter(const std::string& command) {
    if (command.empty()) return std::make_unique<SpoolerPrinter>();
    return std::make_unique<PipePrinter>(command);
}

}  // namespace beamheading
