#pragma once
// What an operator's log says: for each entity of the country file, the
// bands it is worked and confirmed on (QSL_RCVD or LOTW_QSL_RCVD "Y"), from
// 160 m to 6 m; and where each QSO lies, for the map.
//
// The entity of a QSO is found from its call as call finds it; where the
// record has a DXCC entity number, the number decides (the table of numbers
// the program ships, or --dxcc-table's): a current entity's, or a deleted
// one's, counted apart; DXCC 0 is ADIF's "no entity" (a maritime mobile). A QSO
// is confirmed when QSL_RCVD or LOTW_QSL_RCVD is Y, or V (verified for
// award credit).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "adif.h"
#include "bands/band_plan.h"
#include "bands/bands.h"
#include "beam/beam.h"
#include "country/call_areas.h"
#include "country/country_file.h"
#include "datafiles/file_system.h"

namespace beamheading {

/// The table of DXCC numbers the program ships (data/dxcc.dat, made by
/// tools/make_dxcc_table.py): "number|name|D for deleted|primary prefix".
inline constexpr const char* DXCC_NUMBER_TABLE = "dxcc.dat";

/// The bands of the log's table: 160 m to 70 cm (the HF bands and 6 m
/// always shown; 4 m, 2 m and 70 cm where the log has them).
inline constexpr std::string_view LOG_BANDS[] = {"160m", "80m", "60m", "40m", "30m", "20m", "17m",
                                                 "15m",  "12m", "10m", "6m",  "4m",  "2m",  "70cm"};
inline constexpr int LOG_HF_BAND_COUNT = 11;  // 160 m to 6 m
inline constexpr int LOG_BAND_COUNT = static_cast<int>(std::size(LOG_BANDS));

/// The band of a QSO: its BAND, else its FREQ's; nothing for neither.
const Band* bandOfQso(const QsoRecord& qso);

/// The index of a band in LOG_BANDS, or nothing.
std::optional<int> logBandIndex(std::string_view band);

/// What --needed asks for: nothing, what the log has not worked, or what it
/// has not confirmed.
enum class Needed { No, NotWorked, NotConfirmed };

struct EntityLog {
    unsigned worked = 0;  // a bit for each band of LOG_BANDS
    unsigned confirmed = 0;
    bool workedAny = false;  // on any band, 2 m and the rest included
    bool confirmedAny = false;
    unsigned modesWorked = 0;  // a bit for each ModeGroup a QSO is in
    unsigned modesConfirmed = 0;
};

/// A deleted entity a QSO counts for (Yemen Arab Republic, 154).
struct DeletedLog {
    std::string name;
    EntityLog log;
};

/// One QSO's place, handed over as it is read: its texts as the log has
/// them (make them printable before showing them), valid during the call.
struct QsoPoint {
    GeoPosition position;
    int band;  // in LOG_BANDS, or -1
    bool confirmed;
    std::string_view call, mode, date;
};

struct LogSummary {
    std::vector<EntityLog> entities;  // one for each entity of the country file, in its order
    long qsos = 0;
    long refused = 0;
    long unknownEntity = 0;     // calls of no entity (/MM and the like, or DXCC 0)
    long noMode = 0;            // QSOs with no MODE: counted for their entity and band, for no mode
    std::map<std::string, long> unknownModes;  // QSOs of a mode ADIF doesn't define ("ZZMODE"), counted so too
    long noBand = 0;            // QSOs whose band can't be known (no BAND, no FREQ in a band): the entity's only
    unsigned bandsPresent = 0;  // a bit for each band of LOG_BANDS a QSO is on
    long byNumber = 0;          // entities the DXCC number decided
    long byCall = 0;
    bool numberTable = false;
    long currentEntities = 0;            // the table's current entities (340), 0 without one
    std::map<long, DeletedLog> deleted;  // by number: the deleted entities worked
};

struct LogReading {
    std::optional<ModeGroup> mode;                 // only the QSOs of this group (--mode)
    std::function<void(const QsoPoint&)> eachQso;  // each QSO counted, its place; empty: none
    const CallAreas* areas = nullptr;              // a QSO's position at its call's area, where it has one
    std::string numberTable;                       // the table of DXCC numbers to read; empty for none
    std::function<void(const std::string&)> note;  // each refused record, said
};

/// A log of no QSO yet, with a place for each entity of the country file.
LogSummary emptyLogOf(const CountryFile& country);

/// Reads each log (ADI) and sums it up. A missing or unreadable file throws
/// FatalError; a bad record is said and the rest read.
LogSummary readLogs(FileReader& files, const std::vector<std::string>& logs, const CountryFile& country,
                    const LogReading& reading);

/// The DXCC number of each current entity of the country file (by its
/// place in it), from the table of numbers at `path`.
std::unordered_map<std::size_t, long> dxccNumbersOf(FileReader& files, const std::string& path,
                                                    const CountryFile& country,
                                                    const std::function<void(const std::string&)>& note = {});

/// One QSO counted for its entity: on its band (in LOG_BANDS), in its mode
/// group, confirmed or not.
void countQso(EntityLog& entity, std::optional<int> band, std::optional<ModeGroup> mode, bool confirmed);

/// True when the entity is one `needed` asks for: not worked (or not
/// confirmed) on any of `bands` or, with none, at all.
bool isNeeded(const EntityLog& entity, const std::vector<std::string>& bands, Needed needed);

/// A spot's status against the log: "new one" when the entity is not worked
/// at all (with NotConfirmed: not confirmed), "new band" when not on the
/// spot's band, "new mode" when not in the spot's mode group; else
/// "confirmed" when confirmed on that band, "worked" when only worked.
std::string_view spotStatusOf(const EntityLog& entity, std::string_view band, Needed needed,
                              std::optional<ModeGroup> mode = std::nullopt);

}  // namespace beamheading
