/*
 * Counts the QSOs of ADIF logs into one summary: for each entity, the bands and modes worked and
 * confirmed, kept as bits. readLogs() matches the table of DXCC numbers to the country file, then
 * takes each good record through one callback, which finds its entity, band and mode group and
 * passes them to countQso(). isNeeded() and spotStatusOf() read those bits to judge a spot.
 * Entities are known by their index in the country file's list, so a summary goes only with the
 * country file it was made from.
 */
#include "log_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "adif.h"
#include "adif_modes.h"
#include "bands/bands.h"
#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "beam/locator.h"
#include "country/call_lookup.h"

namespace beamheading {

namespace {

// Y, or V: verified, the card checked for award credit, which is more than Y.
bool confirms(const std::string& text) {
    // One letter and no more: "y" confirms, while "N", an empty field and "YES" do not.
    return text.size() == 1 && (lowerAscii(text[0]) == 'y' || lowerAscii(text[0]) == 'v');
}

// The table of DXCC numbers: "291|United States||K", "154|Yemen Arab
// Republic|D|". A current entity's number goes to the country file's entity
// of that primary prefix; a deleted one's to its own name.
struct NumberTable {
    // From a DXCC number to an index in the country file's entities.
    std::unordered_map<long, std::size_t> current;
    std::unordered_map<long, std::string> deleted;
    // Every current line of the table is counted, matched or not, so this can be more than current
    // holds.
    long currentCount = 0;
};

// The table's numbers matched to the country file's entities: by primary
// prefix, else by name (a fresh file may name another prefix primary); a
// current entity found in neither is said once, through `note`.
NumberTable numberTableOf(FileReader& files, const std::string& path, const CountryFile& country,
                          const std::function<void(const std::string&)>& note) {
    NumberTable table;
    // Without a table readLogs() finds entities by the call alone.
    if (path.empty()) return table;
    const std::optional<std::string> text = readWhole(files, path, 1 << 22);
    if (!text) throw FatalError("the table of DXCC numbers " + path + " is not there");
    std::unordered_map<std::string, std::size_t> byPrefix, byName;
    for (std::size_t i = 0; i < country.entities.size(); ++i) {
        // An entity that is not DXCC's own is left out, so no number can lead to it. Where two
        // share a key, emplace keeps the first.
        if (!country.entities[i].dxcc) continue;
        byPrefix.emplace(callKey(country.entities[i].primaryPrefix), i);
        byName.emplace(callKey(country.entities[i].name), i);
    }
    std::vector<std::string> unmatched;
    long lineNumber = 0;
    for (std::string_view rest = *text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string_view fields[4];
        std::size_t count = 0;
        // A bar at the end still opens a field: "154|Yemen Arab Republic|D|" has four, the last
        // empty, while "154|Yemen Arab Republic" has two and is refused below.
        for (std::string_view from = line; count < 4;) {
            const std::size_t bar = from.find('|');
            fields[count++] = from.substr(0, bar);
            if (bar == std::string_view::npos) break;
            from.remove_prefix(bar + 1);
        }
        long number = 0;
        const auto [at, error] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), number);
        // The number must fill its whole field and be above 0, which in a log means no entity. One
        // bad line stops the reading, since a table half read would put QSOs under wrong entities.
        if (count != 4 || error != std::errc() || at != fields[0].data() + fields[0].size() || number <= 0) {
            throw FatalError(path + ", line " + std::to_string(lineNumber) +
                             ": not a line of the table (NUMBER|NAME|D|PREFIX);\nremake it with "
                             "tools/make_dxcc_table.py");
        }
        // Deleted entities are not looked for in the country file and not counted as current.
        if (fields[2] == "D") {
            table.deleted.emplace(number, printableText(fields[1]));
            continue;
        }
        ++table.currentCount;
        std::optional<std::size_t> entity;
        if (const auto prefix = byPrefix.find(callKey(fields[3])); prefix != byPrefix.end()) {
            entity = prefix->second;
        } else if (const auto name = byName.find(callKey(fields[1])); name != byName.end()) {
            entity = name->second;
        }
        if (entity) {
            table.current.emplace(number, *entity);
        } else {
            unmatched.push_back(std::to_string(number) + " " + printableText(fields[1]));
        }
    }
    // At most three are named: with five the note gives the count, three names and "...".
    if (!unmatched.empty() && note) {
        std::string some;
        for (std::size_t i = 0; i < unmatched.size() && i < 3; ++i) some += (i == 0 ? "" : ", ") + unmatched[i];
        if (unmatched.size() > 3) some += ", ...";
        note(path + ": " + std::to_string(unmatched.size()) + " entities in no entity of " + country.name + " (" +
             some + "): their QSOs go by the call");
    }
    return table;
}

// ADIF's LAT and LON: "N040 30.000": a hemisphere, degrees and minutes.
std::optional<double> adifDegrees(const std::string& text, char positive, char negative) {
    if (text.size() < 6 || (text[0] != positive && text[0] != negative && lowerAscii(text[0]) != lowerAscii(positive) &&
                            lowerAscii(text[0]) != lowerAscii(negative))) {
        return std::nullopt;
    }
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    double degrees = 0, minutes = 0;
    if (std::from_chars(text.data() + 1, text.data() + blank, degrees).ec != std::errc()) return std::nullopt;
    if (std::from_chars(text.data() + blank + 1, text.data() + text.size(), minutes).ec != std::errc())
        return std::nullopt;
    // Minutes of 60 or more would belong to the next degree, so such a text is refused.
    if (minutes < 0 || minutes >= 60) return std::nullopt;
    // "N040 30.000" gives 40 + 30/60 = 40.5, and "W073 30.000" gives -73.5.
    const double value = degrees + minutes / 60;
    return lowerAscii(text[0]) == lowerAscii(negative) ? -value : value;
}

}  // namespace

// Turns the table round, from an entity's index to its number. An entity that no line of the table
// matched has no entry.
std::unordered_map<std::size_t, long> dxccNumbersOf(FileReader& files, const std::string& path,
                                                    const CountryFile& country,
                                                    const std::function<void(const std::string&)>& note) {
    std::unordered_map<std::size_t, long> numbers;
    for (const auto& [number, entity] : numberTableOf(files, path, country, note).current)
        numbers.emplace(entity, number);
    return numbers;
}

const Band* bandOfQso(const QsoRecord& qso) {
    const Band* band = !qso.band.empty() ? bandNamed(qso.band) : nullptr;
    // FREQ is tried when BAND is empty and also when it names no known band. A text that is no
    // number leaves 0.
    if (band == nullptr && !qso.frequency.empty()) {
        // MHz, as ADIF has it ("14,025" with a comma for the point); a
        // figure over 1,000 is a logger's kHz where that is in a band.
        std::string written = qso.frequency;
        // from_chars reads only a point as the decimal mark: "14,025" would otherwise end at 14.
        std::replace(written.begin(), written.end(), ',', '.');
        double megahertz = 0;
        std::from_chars(written.data(), written.data() + written.size(), megahertz);
        band = bandOf(megahertz * 1000);
        // The reading in MHz goes first, so a figure over 1,000 that is a band in MHz stays one.
        // "14025" is tried as 14,025,000 kHz, and if that is no band, as 14,025 kHz.
        if (band == nullptr && megahertz > 1000) band = bandOf(megahertz);
    }
    return band;
}

// The index is also the band's bit in the worked and confirmed masks, so the order of LOG_BANDS
// fixes what those bits mean.
std::optional<int> logBandIndex(std::string_view band) {
    for (int i = 0; i < LOG_BAND_COUNT; ++i) {
        if (sameIgnoringCase(band, LOG_BANDS[i])) return i;
    }
    return std::nullopt;
}

LogSummary emptyLogOf(const CountryFile& country) {
    LogSummary summary;
    // One log for each entity, in the same order, so that one index serves both lists.
    summary.entities.resize(country.entities.size());
    return summary;
}

LogSummary readLogs(FileReader& files, const std::vector<std::string>& logs, const CountryFile& country,
                    const LogReading& reading) {
    LogSummary summary = emptyLogOf(country);
    const NumberTable numbers = numberTableOf(files, reading.numberTable, country, reading.note);
    // False without a table, and also when none of its numbers was matched; a DXCC field other
    // than 0 is then passed over.
    summary.numberTable = !numbers.current.empty();
    summary.currentEntities = numbers.currentCount;
    for (const std::string& log : logs) {
        const std::unique_ptr<ReadableFile> file = files.openForReading(log);
        // A log that is not there ends the whole reading; it is not skipped, as the counts would
        // then be short.
        if (!file) throw FatalError("the log " + log + " is not there");
        const auto take = [&](const QsoRecord& qso) {
            const std::string_view mode = trimBlanks(qso.mode);
            const std::optional<ModeGroup> group = adifModeGroup(mode);
            // Before any counting, so a QSO left out here shows in no figure. When a mode is asked
            // for, a QSO in no group is left out too.
            if (reading.mode && group != reading.mode) return;  // another mode's QSO
            ++summary.qsos;
            // A mode ADIF doesn't define counts for no group, as no mode does.
            if (!group && !mode.empty()) ++summary.unknownModes[upperAsciiText(mode)];
            std::optional<std::size_t> entity;
            GeoPosition position{};
            long number = 0;
            // DXCC 0: no entity, whatever the call looks like (NP3L/MM at sea).
            if (trimBlanks(qso.dxcc) == "0") {
                ++summary.unknownEntity;
                return;
            }
            // Of entity and counted at most one gets set: entity for a current entity, counted for
            // a deleted one. A number found in neither map sets none, and the call decides.
            EntityLog* counted = nullptr;
            if (summary.numberTable && !qso.dxcc.empty() &&
                std::from_chars(qso.dxcc.data(), qso.dxcc.data() + qso.dxcc.size(), number).ec == std::errc()) {
                if (const auto found = numbers.current.find(number); found != numbers.current.end()) {
                    entity = found->second;
                    ++summary.byNumber;
                    const EntityFacts& facts = country.entities[*entity].facts;
                    position = {facts.latitude, facts.longitude};
                } else if (const auto gone = numbers.deleted.find(number); gone != numbers.deleted.end()) {
                    // A deleted entity's QSO counts for it, apart, never for a current one.
                    DeletedLog& deleted = summary.deleted[number];
                    deleted.name = gone->second;
                    counted = &deleted.log;
                    ++summary.byNumber;
                }
            }
            // A deleted entity must not come here: its call would be looked up among the entities
            // of today.
            if (!entity && counted == nullptr) {
                const CallEntity found = entityOfCall(country, qso.call);
                if (found.entity != nullptr) {
                    // The lookup's pointer is into country.entities, so its distance from the
                    // start is the index.
                    entity = static_cast<std::size_t>(found.entity - country.entities.data());
                    ++summary.byCall;
                    position = {found.facts.latitude, found.facts.longitude};
                }
            }
            if (!entity && counted == nullptr) {
                ++summary.unknownEntity;
                return;
            }
            const Band* band = bandOfQso(qso);
            if (band == nullptr) ++summary.noBand;
            // A band outside LOG_BANDS has no index: the QSO still counts for its entity and mode,
            // but for no band.
            const std::optional<int> index = band ? logBandIndex(band->name) : std::nullopt;
            // Either the card or LoTW is enough.
            const bool confirmed = confirms(qso.qslReceived) || confirms(qso.lotwQslReceived);
            // Index 3 sets the bit of value 8.
            if (index) summary.bandsPresent |= 1u << *index;
            // Only an empty MODE counts here; one ADIF doesn't define went to unknownModes above.
            if (!group && mode.empty()) ++summary.noMode;
            countQso(counted != nullptr ? *counted : summary.entities[*entity], index, group, confirmed);
            // QSOs of deleted entities are counted but not passed on.
            if (reading.eachQso && counted == nullptr) {
                // The QSO's own square, or its LAT and LON, or else its call's
                // area on the QSO's day, or else its entity.
                std::optional<GeoPosition> own = parseLocator(qso.gridsquare);
                if (!own) {
                    if (const auto latitude = adifDegrees(qso.latitude, 'N', 'S')) {
                        if (const auto eastLongitude = adifDegrees(qso.longitude, 'E', 'W')) {
                            // The sign is turned because GeoPosition counts longitude west of
                            // Greenwich as positive: W073 30.000 comes as -73.5 and is stored as
                            // 73.5. A latitude without its longitude is not used.
                            own = GeoPosition{*latitude, -*eastLongitude};
                        }
                    }
                }
                if (own) {
                    position = *own;
                } else if (reading.areas != nullptr) {
                    // Built from the entity already settled, which may come from the DXCC number
                    // and differ from what the call suggests.
                    const CallEntity of{&country.entities[*entity], {}, ""};
                    long day = 0;
                    // The date is read as one number, 20240115 for 15 January 2024; an empty one
                    // leaves 0.
                    std::from_chars(qso.date.data(), qso.date.data() + qso.date.size(), day);
                    if (const CallArea* area = areaOfCall(*reading.areas, of, qso.call, day)) position = area->position;
                }
                // A band index of -1 stands for no band of the log's list.
                reading.eachQso({position, index.value_or(-1), confirmed, qso.call, qso.mode, qso.date});
            }
        };
        const auto refuse = [&](const AdifFault& fault) {
            if (fault.record == 0) {  // of the file, not a record: said, nothing refused
                if (reading.note) reading.note(log + ": " + fault.what);
                return;
            }
            // Counted whether or not there is a note to say it with.
            ++summary.refused;
            if (reading.note) reading.note(log + ", record " + std::to_string(fault.record) + ": " + fault.what);
        };
        readAdif([&](char* into, std::size_t most) { return file->read(into, most); }, take, refuse);
    }
    return summary;
}

// Bits and flags are only ever set, so the order of QSOs doesn't matter, nor does a QSO read
// twice. Whatever is confirmed is marked as worked too.
void countQso(EntityLog& entity, std::optional<int> band, std::optional<ModeGroup> mode, bool confirmed) {
    entity.workedAny = true;
    // A QSO in no mode group counts for its entity and band (mixed), for no mode.
    const unsigned modeBit = mode ? 1u << static_cast<unsigned>(*mode) : 0u;
    entity.modesWorked |= modeBit;
    if (confirmed) entity.modesConfirmed |= modeBit;
    entity.confirmedAny = entity.confirmedAny || confirmed;
    if (band) {
        entity.worked |= 1u << *band;
        if (confirmed) entity.confirmed |= 1u << *band;
    }
}

bool isNeeded(const EntityLog& entity, const std::vector<std::string>& bands, Needed needed) {
    const bool confirmed = needed == Needed::NotConfirmed;
    // With no bands named the question is of the entity as a whole.
    if (bands.empty()) return !(confirmed ? entity.confirmedAny : entity.workedAny);
    for (const std::string& band : bands) {
        const std::optional<int> index = logBandIndex(band);
        // A name that is no log band can't make an entity needed; a list of nothing else gives
        // false.
        if (!index) continue;
        const unsigned bits = confirmed ? entity.confirmed : entity.worked;
        // One missing band is enough: with bits 5 (bands 0 and 2), asking for bands 0 and 1 finds
        // 5 & 2 = 0 and returns true.
        if ((bits & (1u << *index)) == 0) return true;
    }
    return false;
}

std::string_view spotStatusOf(const EntityLog& entity, std::string_view band, Needed needed,
                              std::optional<ModeGroup> mode) {
    const bool confirmed = needed == Needed::NotConfirmed;
    // From the greatest gain to the least, the first that fits is returned: an entity not yet
    // worked is "new one", though its band and mode are new as well.
    if (!(confirmed ? entity.confirmedAny : entity.workedAny)) return "new one";
    const std::optional<int> index = logBandIndex(band);
    if (index && ((confirmed ? entity.confirmed : entity.worked) & (1u << *index)) == 0) return "new band";
    const unsigned modes = confirmed ? entity.modesConfirmed : entity.modesWorked;
    if (mode && (modes & (1u << static_cast<unsigned>(*mode))) == 0) return "new mode";
    // Looks at confirmations whatever was asked. With worked bits 6 and confirmed bits 2, band 2
    // is worked (6 & 4) but not confirmed (2 & 4 = 0), hence "worked". When unconfirmed ones are
    // asked for, the checks above leave only "confirmed" here.
    const bool confirmedThere = index ? (entity.confirmed & (1u << *index)) != 0 : entity.confirmedAny;
    return confirmedThere ? "confirmed" : "worked";
}

}  // namespace beamheading
