#pragma once
// Where a DX station listens, from a spot's comment: the forms operators
// write, case aside, anywhere in the comment:
//   "up 2", "UP2", "up 2.5", "up 5-10" (a range: its lower end), "dn 1",
//   "down 3", "/2" (standing alone, up to 20): kilohertz above or below the
//   DX's frequency;
//   "QSX 14027", "qsx14.027", "listening 14195-200", "lsn 14195": the
//   frequency itself (kHz, or MHz with a point), a range's lower end.
// A bare "up" says no amount: no split is read from it. A frequency more
// than 500 kHz from the DX's is taken as a misreading and dropped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace beamheading {

/// The frequency to transmit on, in kHz, for a DX on `kilohertz`; nothing
/// when the comment gives none.
std::optional<double> splitOf(std::string_view comment, double kilohertz);

/// The same, and where in the comment it was said ("up 2": its bytes).
struct SplitText {
    std::optional<double> kilohertz;
    std::size_t at = 0, length = 0;
};
SplitText readSplit(std::string_view comment, double kilohertz);

/// What a comment says beyond its spot's other columns: without the mode
/// word when it is the spot's mode, a signal report ("59", "599", "5NN",
/// "-10", "+05"), or the split read from it. "CW up 2 tnx" is "tnx".
std::string commentBeyond(std::string_view comment, std::string_view mode, double kilohertz);

}  // namespace beamheading
