/*
 * Turns the text of a country file into a CountryFile, refusing the whole file at the first fault.
 * Reading alternates between two states: one line that describes an entity, then lines of aliases
 * up to a ";". The Reader hands out lines and counts them, so that a failure in the small field
 * parsers can name the line. Each alias belongs to the entity added last and starts from its
 * facts, so an entity must be stored before its aliases are read. Keys go through callKey here and
 * in the lookup, so the two agree on letter case.
 */
#include "country_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

// Keeps a view of the text and a reference to the name, not copies: both must outlive the Reader.
class Reader {
public:
    Reader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    // Being noreturn, it may stand as the last statement of a function that returns a value, as in
    // continentOf.
    [[noreturn]] void fail(const std::string& what) const {
        throw FatalError(name_ + ", line " + std::to_string(line_) + ": " + what +
                         ";\nget a fresh copy from country-files.com or use the shipped one");
    }

    /// The next line that holds more than blanks, without its line end; false at the end.
    bool nextLine(std::string_view& line) {
        while (!text_.empty()) {
            // Counted before any check and for blank lines too, so that a message names the line
            // as an editor numbers it.
            ++line_;
            const std::size_t end = text_.find('\n');
            line = text_.substr(0, end);
            // A last line without a line end takes all that is left, which ends the loop on the
            // next call.
            text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
            if (line.size() > MOST_COUNTRY_LINE_BYTES) fail("the line is longer than 1 MiB");
            // Files with CR LF line ends would otherwise carry the CR into the last field or
            // alias.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!trimBlanks(line).empty()) return true;
        }
        return false;
    }
    long line() const { return line_; }

private:
    std::string_view text_;
    const std::string& name_;
    long line_ = 0;
};

// Quotes a piece of the file in a message, cut to 40 bytes so that a very long line doesn't flood
// it.
std::string shown(std::string_view text) {
    return std::string("'").append(printableText(text.substr(0, 40))).append("'");
}

double numberOf(const Reader& reader, std::string_view field, const char* what) {
    const std::string_view text = trimBlanks(field);
    double value = 0;
    // from_chars ignores the locale, so the decimal point is always a point. It stops at the first
    // character that doesn't fit, hence the comparison of end below: "5.0x" is refused, not read
    // as 5.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes "nan" and "inf", which are no numbers of the file.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        reader.fail(std::string("the ") + what + " " + shown(text) + " is not a number");
    }
    return value;
}

// A number of the file within its range.
double numberWithin(const Reader& reader, std::string_view field, const char* what, double least, double most) {
    const double value = numberOf(reader, field, what);
    if (value < least || value > most) {
        char range[64];
        std::snprintf(range, sizeof range, " is not from %g to %g", least, most);
        reader.fail(std::string("the ") + what + " " + shown(trimBlanks(field)) + range);
    }
    return value;
}

// Hours from UTC, as the file has them: within 14 hours, in quarter hours.
double utcOffsetOf(const Reader& reader, std::string_view field) {
    const double value = numberWithin(reader, field, "UTC offset", -14, 14);
    // Multiplying by four is exact in binary, so the comparison needs no tolerance: 5.75 gives 23
    // and passes, 5.3 gives about 21.2 and fails.
    if (value * 4 != std::round(value * 4)) {
        reader.fail("the UTC offset " + shown(trimBlanks(field)) + " is not in quarter hours");
    }
    return value;
}

// Matches in capitals only: "eu" is refused.
std::string continentOf(const Reader& reader, std::string_view field) {
    static constexpr std::string_view CONTINENTS[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    const std::string_view text = trimBlanks(field);
    for (const std::string_view continent : CONTINENTS) {
        if (text == continent) return std::string(text);
    }
    reader.fail("the continent " + shown(text) + " is not one of AF, AN, AS, EU, NA, OC and SA");
}

// "40.32/3.43": a position's latitude and longitude (west positive).
void positionOf(const Reader& reader, std::string_view latitude, std::string_view longitude, EntityFacts& facts) {
    facts.latitude = numberWithin(reader, latitude, "latitude", -90, 90);
    facts.longitude = numberWithin(reader, longitude, "longitude", -180, 180);
}

int zoneOf(const Reader& reader, std::string_view field, const char* what, int most) {
    const double value = numberOf(reader, field, what);
    // The range is tested first because converting a double that doesn't fit an int is undefined.
    // The cast then only finds fractions: "14.0" is zone 14, "14.5" is refused.
    if (value < 1 || value > most || value != static_cast<int>(value)) {
        reader.fail(std::string("the ") + what + " " + shown(trimBlanks(field)) + " is not a zone from 1 to " +
                    std::to_string(most));
    }
    return static_cast<int>(value);
}

// "Japan:  25:  45:  AS:  36.40:  -138.38:  -9.0:  JA:"
Entity entityOf(const Reader& reader, std::string_view line) {
    std::string_view fields[8];
    for (std::string_view& field : fields) {
        const std::size_t colon = line.find(':');
        // The eighth field needs its colon as well, so a line cut short before it is refused.
        if (colon == std::string_view::npos) reader.fail("an entity's line needs eight fields, each ended by ':'");
        field = line.substr(0, colon);
        line.remove_prefix(colon + 1);
    }
    if (!trimBlanks(line).empty()) reader.fail("there is more after the eighth field: " + shown(trimBlanks(line)));
    Entity entity;
    entity.name = std::string(trimBlanks(fields[0]));
    if (entity.name.empty()) reader.fail("an entity without a name");
    // The name goes to the terminal and the CSV: text only, never a control byte.
    if (printableColumns(entity.name) < 0 || !isValidUtf8(entity.name)) {
        reader.fail("the entity's name " + shown(entity.name) + " holds a control character or is not UTF-8");
    }
    entity.facts.cqZone = zoneOf(reader, fields[1], "CQ zone", 40);
    entity.facts.ituZone = zoneOf(reader, fields[2], "ITU zone", 90);
    entity.facts.continent = continentOf(reader, fields[3]);
    positionOf(reader, fields[4], fields[5], entity.facts);
    entity.facts.utcOffset = utcOffsetOf(reader, fields[6]);
    std::string_view prefix = trimBlanks(fields[7]);
    if (!prefix.empty() && prefix.front() == '*') {
        // addAlias reads this mark to choose the table, so it has to be set before the entity's
        // aliases are read.
        entity.dxcc = false;
        prefix.remove_prefix(1);
    }
    // Tested after the "*" is taken off, so that a lone "*" counts as no prefix.
    if (prefix.empty()) reader.fail("the entity " + shown(entity.name) + " has no primary prefix");
    // Only the check uses the lower-case key; the prefix is stored in the letter case of the file,
    // for display.
    if (callKey(prefix).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789/") != std::string::npos) {
        reader.fail("the primary prefix " + shown(prefix) + " is not letters, digits and '/' only");
    }
    entity.primaryPrefix = std::string(prefix);
    return entity;
}

// The text between `open` and `close` right at the start of `rest`, taken off it.
std::string_view takeEnclosed(const Reader& reader, std::string_view& rest, char close) {
    // The search starts behind the opening character because "~" both opens and closes: in
    // "~5.0~(4)" it finds index 4, gives "5.0" and leaves "(4)".
    const std::size_t end = rest.find(close, 1);
    if (end == std::string_view::npos) reader.fail("an override " + shown(rest) + " is never closed");
    const std::string_view inside = rest.substr(1, end - 1);
    rest.remove_prefix(end + 1);
    return inside;
}

// One alias: "=K0ABC(4)[7]<40.0/90.0>{NA}~5.0~", or "KH6".
void addAlias(CountryFile& file, const Reader& reader, std::string_view alias) {
    // Needs at least one entity in the file: with none, the index of the last one below would wrap
    // around.
    alias = trimBlanks(alias);
    // Two commas in a row, or blanks after a line's last comma, leave an empty piece that means
    // nothing.
    if (alias.empty()) return;
    const bool exact = alias.front() == '=';
    if (exact) alias.remove_prefix(1);
    const std::size_t overrides = alias.find_first_of("([<{~");
    const std::string text = callKey(alias.substr(0, overrides));
    if (text.empty() || text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789/") != std::string::npos) {
        reader.fail(shown(alias) + " is not a prefix: letters, digits and '/' only");
    }
    const std::size_t entity = file.entities.size() - 1;
    // A copy of the entity's facts, so that an override changes this alias alone and whatever
    // isn't overridden stays the entity's.
    CountryPrefix prefix{entity, file.entities[entity].facts};
    std::string_view rest = overrides == std::string_view::npos ? std::string_view() : alias.substr(overrides);
    // Overrides may come in any order, and a repeated one replaces the earlier. Each round takes
    // off at least the two enclosing characters or fails, so the loop ends.
    while (!rest.empty()) {
        switch (rest.front()) {
        case '(': prefix.facts.cqZone = zoneOf(reader, takeEnclosed(reader, rest, ')'), "CQ zone", 40); break;
        case '[': prefix.facts.ituZone = zoneOf(reader, takeEnclosed(reader, rest, ']'), "ITU zone", 90); break;
        case '{': prefix.facts.continent = continentOf(reader, takeEnclosed(reader, rest, '}')); break;
        case '~': prefix.facts.utcOffset = utcOffsetOf(reader, takeEnclosed(reader, rest, '~')); break;
        case '<': {
            const std::string_view position = takeEnclosed(reader, rest, '>');
            const std::size_t slash = position.find('/');
            if (slash == std::string_view::npos) reader.fail("a position " + shown(position) + " needs lat/lon");
            positionOf(reader, position.substr(0, slash), position.substr(slash + 1), prefix.facts);
            break;
        }
        default: reader.fail("after the prefix " + shown(text) + ", " + shown(rest) + " is not an override");
        }
    }
    // The file's version: an exact call "=VER20261222" of no station.
    if (exact && file.version.empty() && text.size() == 11 && text.starts_with("ver") &&
        text.find_first_not_of("0123456789", 3) == std::string::npos) {
        // The key is in lower case, so "VER" is put back in capitals before the eight digits. The
        // first such entry wins, and it still goes into the exact calls below like any other.
        file.version = "VER" + text.substr(3);
    }
    PrefixTable& table = file.entities[entity].dxcc ? file.dxccTable : file.contestTable;
    if (exact) {
        // An exact call listed twice within one table keeps its last entry; the same holds for
        // prefixes below.
        table.exactCalls.insert_or_assign(text, prefix);
    } else {
        // Both length limits must cover each prefix stored, else longestPrefixOf would start too
        // short and miss it. Exact calls don't count, as they are looked up whole.
        table.longestPrefix = std::max(table.longestPrefix, text.size());
        if (text.size() >= 2) {
            std::uint8_t& longest = table.longestByFirstTwo[pairOfCharacters(text[0], text[1])];
            // Only ever raised: "ua" sets 2, then "ua9" sets 3, and a lookup of "ua9abc" tries
            // "ua9", "ua" and "u". Lengths are capped at 255 to fit the byte, a value the lookup
            // takes as no limit.
            longest = static_cast<std::uint8_t>(
                std::max<std::size_t>(longest, std::min<std::size_t>(text.size(), UINT8_MAX)));
        }
        table.prefixes.insert_or_assign(text, prefix);
    }
}

}  // namespace

// Expects characters of a callKey, since capitals would fall among the others. "ja" gives 9 * 37 +
// 0 = 333, and the largest index is 36 * 37 + 36 = 1368, the last of the array. Pairs that share
// an index share the longer limit, which costs a few more tries but misses no prefix.
std::size_t pairOfCharacters(char first, char second) {
    const auto indexOf = [](char c) -> std::size_t {
        if (c >= 'a' && c <= 'z') return static_cast<std::size_t>(c - 'a');
        if (c >= '0' && c <= '9') return static_cast<std::size_t>(26 + c - '0');
        return 36;
    };
    return indexOf(first) * 37 + indexOf(second);
}

// Changes letter case only: blanks and '/' stay, so callers trim first where blanks can occur.
std::string callKey(std::string_view call) {
    std::string key(call);
    for (char& c : key) c = lowerAscii(c);
    return key;
}

CountryFile parseCountryFile(std::string_view text, const std::string& name) {
    CountryFile file;
    file.name = name;
    // Room for every alias at once (about one a comma): no table grows
    // and rehashes while the file is read.
    const auto commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    const auto exact = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    file.dxccTable.prefixes.reserve(commas);
    file.dxccTable.exactCalls.reserve(exact);
    Reader reader(text, name);
    std::string_view line;
    bool inPrefixes = false;  // between an entity's line and its ";"
    while (reader.nextLine(line)) {
        if (!inPrefixes) {
            file.entities.push_back(entityOf(reader, line));
            inPrefixes = true;
            continue;
        }
        const std::size_t end = line.find(';');
        // Caught here, a forgotten ';' is named as such; addAlias would only complain of a strange
        // prefix.
        if (line.find(':') != std::string_view::npos && end == std::string_view::npos) {
            reader.fail("an entity's line before the ';' that ends the prefixes of the one before");
        }
        // Without a ';' end is npos and the whole line is taken; the aliases then go on in the
        // next line. One alias can't be split over two lines.
        std::string_view aliases = line.substr(0, end);
        while (!aliases.empty()) {
            const std::size_t comma = aliases.find(',');
            addAlias(file, reader, aliases.substr(0, comma));
            aliases.remove_prefix(comma == std::string_view::npos ? aliases.size() : comma + 1);
        }
        if (end != std::string_view::npos) {
            if (!trimBlanks(line.substr(end + 1)).empty()) reader.fail("there is more after the ';'");
            inPrefixes = false;
        }
    }
    // A file cut off in the middle of an entity's prefixes is refused rather than used in part.
    if (inPrefixes) reader.fail("the file ends before the ';' that ends the last entity's prefixes");
    if (file.entities.empty()) reader.fail("the file holds no entity");
    return file;
}

}  // namespace beamheading
