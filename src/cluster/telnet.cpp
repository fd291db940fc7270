/*
 * Separates a node's text from its telnet commands with a state machine that looks at one byte at
 * a time. The state and the verb are kept between calls, so a command cut in two by a read goes on
 * in the next block. The answers are only appended; sending them is left to the caller.
 */
#include "telnet.h"

namespace beamheading {

namespace {

constexpr unsigned char IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240;

}  // namespace

void TelnetFilter::take(std::string_view bytes, std::string& text, std::string& answers) {
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        switch (state_) {
        case State::Data:
            if (c == IAC) {
                state_ = State::Command;
            } else {
                text += byte;
            }
            break;
        case State::Command:
            if (c == IAC) {
                text += byte;
                state_ = State::Data;
            } else if (c == DO || c == DONT || c == WILL || c == WONT) {
                verb_ = c;
                state_ = State::Option;
            } else {
                state_ = c == SB ? State::Subnegotiation : State::Data;
            }
            break;
        case State::Option:
            // WONT and DONT get no answer: the option is off already, and replying could set off
            // endless answers.
            if (verb_ == DO || verb_ == WILL) {
                answers += static_cast<char>(IAC);
                answers += static_cast<char>(verb_ == DO ? WONT : DONT);
                answers += byte;
            }
            state_ = State::Data;
            break;
        case State::Subnegotiation:
            if (c == IAC) state_ = State::SubnegotiationCommand;
            break;
        case State::SubnegotiationCommand: state_ = c == SE ? State::Data : State::Subnegotiation; break;
        }
    }
}

}  // namespace beamheading
