// Micro benchmarks of the listing's three inner steps: the heading and
// distance of one city, one number mask, and reading one record.

#include <string>

#include <benchmark/benchmark.h>

#include "beam/beam.h"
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

}  // namespace
}  // namespace beamheading

BENCHMARK_MAIN();
