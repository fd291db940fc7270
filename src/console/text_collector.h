#pragma once
// Lines built away from the real devices. A TextCollector stands in for the
// screen and the printer of a Console and keeps what is written to them in
// one text, so that lines can be built on one thread, with the same steps as
// ever, and written out on another (printWholeLines, console.h). It has no
// keyboard: an entry asked of it finds the input ended.

#include <string>
#include <string_view>

#include "devices.h"

namespace beamheading {

class TextCollector final : public Screen, public Printer, public Keyboard {
public:
    std::string text;

    void write(std::string_view bytes) override { text.append(bytes); }
    void clear() override { text.push_back('\f'); }  // as on a screen that is not a terminal
    void flush() override {}
    void endJob() override {}
    bool readLine(std::string&) override { return false; }
    bool echoesInput() const override { return false; }
};

}  // namespace beamheading
