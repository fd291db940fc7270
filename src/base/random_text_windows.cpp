/*
 * Draws one rand_s value for each output byte. The macro has to come before stdlib.h, which
 * declares rand_s only when it is defined.
 */
#define _CRT_RAND_S
#include <stdlib.h>

#include "fatal_error.h"
#include "random_text.h"

namespace beamheading {

std::string randomHex(std::size_t bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) throw FatalError("cannot read the system's random source (rand_s)");
        // Only the low eight bits count.
        text += DIGITS[(value >> 4) & 15];
        text += DIGITS[value & 15];
    }
    return text;
}

}  // namespace beamheading
