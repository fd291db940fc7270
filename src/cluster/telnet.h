#pragma once
// The telnet protocol as a DX cluster node speaks it: its option
// negotiation taken out of the stream and every option refused (DO is
// answered WONT, WILL is answered DONT), subnegotiations skipped, a doubled
// IAC a data byte.

#include <string>
#include <string_view>

namespace beamheading {

class TelnetFilter {
public:
    /// Appends the data bytes of `bytes` to `text`, and the answers the node
    /// is owed to `answers`.
    void take(std::string_view bytes, std::string& text, std::string& answers);

private:
    enum class State { Data, Command, Option, Subnegotiation, SubnegotiationCommand };
    State state_ = State::Data;
    unsigned char verb_ = 0;
};

}  // namespace beamheading
