// Micro benchmarks of the listing's three inner steps: the heading and
// distance of one city, one number mask, and reading one record; and of the
// call areas: reading the shipped table, and one call's place.

#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "beam/beam.h"
#include "country/call_areas.h"
#include "country/country_file.h"
#include "datafiles/city_table.h"
#include "datafiles/file_system.h"
#include "datafiles/record_reader.h"
#include "numbers/masked_number.h"

namespace beamheading {
namespace {

void computeBeamForOneCity(benchmark::State& state) {
    const BeamStation station({40.0f, 90.0f});
    float latitude = -60, previous = 0;
    for (auto _ : state) {
        const BeamResult result = computeBeam(station, {latitude, 0.12f}, previous);
        benchmark::DoNotOptimize(result);
        previous = result.headingDeg;
        latitude = latitude > 60 ? -60 : latitude + 0.37f;
    }
}
BENCHMARK(computeBeamForOneCity);

void formatOneHeading(benchmark::State& state) {
    constexpr NumberMask mask(HEADING_MASK);
    float heading = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatMaskedNumber(mask, heading));
        heading = heading > 360 ? 0 : heading + 1.37f;
    }
}
BENCHMARK(formatOneHeading);

// A city table that never ends: the same block of records, again and again.
class RepeatingTable final : public ReadableFile {
public:
    RepeatingTable() {
        while (block_.size() < (1 << 16) - 64) block_ += "\"Sao Paulo\",\"Brazil\",-23.55,46.63\r\n";
    }
    std::size_t read(char* into, std::size_t most) override {
        const std::size_t count = std::min(most, block_.size());
        block_.copy(into, count);
        return count;
    }

private:
    std::string block_;
};

void readOneRecord(benchmark::State& state) {
    RecordReader reader(std::make_unique<RepeatingTable>(), "location.dat");
    CityRecord city;
    for (auto _ : state) {
        if (reader.atEnd()) state.SkipWithError("the table ended");
        readCity(reader, city);
        benchmark::DoNotOptimize(city.latitude);
    }
}
BENCHMARK(readOneRecord);

std::string shippedFile(const char* name) {
    std::ifstream in(std::string(BEAMHEADING_DATA_FOLDER) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void readTheCallAreas(benchmark::State& state) {
    const std::string text = shippedFile(CALL_AREAS_FILE);
    for (auto _ : state) benchmark::DoNotOptimize(parseCallAreas(text, "areas.dat").areas.size());
}
BENCHMARK(readTheCallAreas)->Unit(benchmark::kMillisecond);

// The place of one call of a few entities, large and small, at its area
// (arg 1) or at its entity's point (arg 0).
void placeOneCall(benchmark::State& state) {
    const CountryFile file = parseCountryFile(shippedFile("cty.dat"), "cty.dat");
    const CallAreas areas = parseCallAreas(shippedFile(CALL_AREAS_FILE), "areas.dat");
    const char* calls[] = {"UA9ABC", "RA3XYZ", "JA1ABC", "VK6AA", "W6XX", "PY2XX", "DL1ABC", "G4ABC", "BY1AA", "4X1AB"};
    std::size_t next = 0;
    for (auto _ : state) {
        const PlacedCall placed = placeCall(file, state.range(0) ? &areas : nullptr, calls[next], 20270104);
        benchmark::DoNotOptimize(placed.found.facts.latitude);
        next = (next + 1) % std::size(calls);
    }
}
BENCHMARK(placeOneCall)->Arg(0)->Arg(1);

}  // namespace
}  // namespace beamheading

BENCHMARK_MAIN();
