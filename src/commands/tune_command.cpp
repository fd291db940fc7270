#include "tune_command.h"

#include "bands/bands.h"
#include "base/fatal_error.h"
#include "command_rows.h"
#include "numbers/number_text.h"
#include "radio/rigctld_client.h"

namespace beamheading {

namespace {

// "The radio is on 14025.0 kHz, CW, 20m."
std::string whereTheRadioIs(const RigReading& reading) {
    const Band* band = bandOf(reading.kilohertz);
    return "The radio is on " + oneDecimalText(reading.kilohertz) + " kHz, " + reading.mode +
           (band ? ", " + std::string(band->name) : ", outside the amateur bands") + ".";
}

}  // namespace

void runTuneCommand(const CommandDevices& devices, const CommandLine& line) {
    const std::unique_ptr<RigLink> link = connectToRig(rigAddressOf(devices, line), 5, devices.network);
    if (line.tuneKilohertz) {
        const double khz = *line.tuneKilohertz;
        // A mode as Hamlib names it goes as it is; one as a spot names it
        // (SSB, FT8) as Hamlib takes it there; none, the band plan's.
        const std::string mode = *rigModeFor(line.tuneMode, khz);
        // Never retuned while it transmits: into a linear, or off the DX's frequency mid-over.
        if (isTransmitting(*link)) {
            throw FatalError("the radio transmits (PTT on at " + link->address() +
                             "): nothing changed;\ntune again once it is done");
        }
        setFrequency(*link, khz);
        setMode(*link, mode);
        if (line.splitKilohertz) {
            setSplit(*link, line.splitKilohertz);
        } else {
            // A rig left split by an earlier tune transmits on the frequency
            // tuned; one that has no split at all is left as it is.
            try {
                setSplit(*link, std::nullopt);
            } catch (const FatalError&) {}
        }
    }
    printLine(
        devices.console,
        whereTheRadioIs(readRig(*link)) +
            (line.splitKilohertz ? " It transmits on " + oneDecimalText(*line.splitKilohertz) + " kHz (split)." : ""));
    flushConsole(devices.console);
}

}  // namespace beamheading
