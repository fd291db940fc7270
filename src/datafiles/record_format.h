#pragma once
// The text form of one record of the data files.
//
// A record is one line: its fields in order, separated by a single comma,
// ended by CR LF. A text field is written between double quotes exactly as
// held; a text that holds a double quote can't be written (the format has no
// escape), nor one with a control character (a line end, the 1A mark that
// ends a DOS file), and is refused. A number is written in plain decimal
// rounded to seven significant digits, trailing zeros and a bare point
// dropped, a hyphen-minus for a negative value ("-12.05", "40.11666",
// "0.5"), and in exponent form with a signed two-digit exponent only below
// 0.0001 or from 10,000,000 up ("1E-05", "1.5E+07"). Writing does not depend
// on the locale.
//
// For example: "Lima","Peru",-12.05,77.03 followed by CR LF.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace beamheading {

using RecordField = std::variant<std::string_view, float>;

/// The DOS end-of-file mark: nothing after it is part of the file.
inline constexpr char DOS_END_OF_FILE = '\x1A';

/// True when the text can be stored in a text field: no double quote and no
/// control character (C0, the 1A mark among them, and DEL).
bool isStorableText(std::string_view text);
/// The seven-significant-digit form of a number field.
std::string formatNumberField(float value);
/// The whole record line, CR LF included. Throws FatalError for a text
/// that can't be stored.
std::string formatRecordLine(std::initializer_list<RecordField> fields);

}  // namespace beamheading
