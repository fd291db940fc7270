/*
 * Collects the random bytes in a buffer first, then writes each as two hex digits.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "fatal_error.h"
#include "random_text.h"

namespace beamheading {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    for (std::size_t got = 0; got < bytes;) {
        // getrandom may give fewer bytes than asked for, or be interrupted by a signal, so the
        // loop resumes at got until the buffer is full.
        const ssize_t n = getrandom(random.data() + got, bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw FatalError(std::string("cannot read the system's random source (") + systemErrorText(errno) + ")");
        got += static_cast<std::size_t>(n);
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : random) {
        // High half first: 0xA7 gives "a7".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

}  // namespace beamheading
