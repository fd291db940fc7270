/*
 * Repeats a question until its trimmed answer passes isStorableText, and tells the operator why
 * one was refused.
 */
#include "storable_text.h"

#include "base/plain_numbers.h"
#include "datafiles/record_format.h"

namespace beamheading {

std::string askStorableText(Console& console, std::string_view prompt) {
    for (;;) {
        std::string text(trimBlanks(askText(console, prompt)));
        if (isStorableText(text)) return text;
        // Only chooses the message: a text with both a quote and a control character gets the one
        // about the quote.
        if (text.find('"') != std::string::npos) {
            printLine(console, "A double quote (\") can't be stored in the data files; type it again without.");
        } else {
            printLine(console, "A control character can't be stored in the data files; type it again without.");
        }
    }
}

}  // namespace beamheading
