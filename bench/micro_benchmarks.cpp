// Micro benchmarks of the listing's three inner steps: the heading and
// distance of one city, one number mask, and reading one record.

#include <benchmark/benchmark.h>

#include <string>

#include "beam.h"
#include "city_table.h"
#include "file_system.h"
#include "masked_number.h"

namespace beamheading {
namespace {

void computeBeamForOneCity(benchmark::State& state) {
    const BeamStation station = prepareStation(40.0f, 90.0f);
    float latitude = -60, previous = 0;
    for (auto _ : state) {
        const BeamResult result = computeBeam(station, latitude, 0.12f, previous);
        benchmark::DoNotOptimize(result);
        previous = result.headingDeg;
        latitude = latitude > 60 ? -60 : latitude + 0.37f;
    }
}
BENCHMARK(computeBeamForOneCity);

void formatOneHeading(benchmark::State& state) {
    constexpr NumberMask mask(HEADING_MASK);
    char room[MASK_ROOM_BYTES];
    float heading = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatMaskedNumber(mask, heading, room, sizeof room));
        heading = heading > 360 ? 0 : heading + 1.37f;
    }
}
BENCHMARK(formatOneHeading);

// A city table that never ends: the same block of records, again and again.
class RepeatingTable final : public FileSystem, public ReadableFile {
public:
    RepeatingTable() {
        while (block_.size() < (1 << 16) - 64) block_ += "\"Sao Paulo\",\"Brazil\",-23.55,46.63\r\n";
    }
    std::size_t read(char* into, std::size_t most) override {
        const std::size_t count = std::min(most, block_.size());
        block_.copy(into, count);
        return count;
    }
    std::vector<std::string> listNames() override { return {"location.dat"}; }
    std::unique_ptr<ReadableFile> openForReading(const std::string&) override {
        struct View final : ReadableFile {
            explicit View(ReadableFile& file) : file_(file) {}
            std::size_t read(char* into, std::size_t most) override { return file_.read(into, most); }
            ReadableFile& file_;
        };
        return std::make_unique<View>(*this);
    }
    std::unique_ptr<WritableFile> openForWriting(const std::string&, bool) override { return nullptr; }
    void rename(const std::string&, const std::string&) override {}
    void remove(const std::string&) override {}
    void syncFolder() override {}

private:
    std::string block_;
};

void readOneRecord(benchmark::State& state) {
    RepeatingTable files;
    RecordReader reader = openCityTable(files);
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
