#include "listing_pipeline.h"

#include <array>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fatal_error.h"
#include "reports.h"
#include "text_collector.h"

namespace beamheading {

namespace {

// A batch ends after this many cities, or once its texts reach
// BATCH_TEXT_BYTES, so that a table of very long names stays small too.
constexpr std::size_t CITIES_PER_BATCH = 512;
constexpr std::size_t BATCH_TEXT_BYTES = 32 * 1024;
// Enough batches for the reader, every builder and the writer to have one,
// and one to spare.
constexpr int BUILDER_THREADS = 3;
constexpr std::size_t BATCHES = BUILDER_THREADS + 3;
// A text that once took more than this gives its storage back when reused.
constexpr std::size_t KEPT_TEXT_BYTES = 256;
constexpr std::size_t KEPT_LINES_BYTES = 4 * BATCH_TEXT_BYTES;

// computeBeam gives its previousHeading back unchanged when the steps can't
// settle a heading, and a settled heading is never NaN. The builders pass
// NaN, and leave such a city's line to the writer, which knows the heading
// before it in table order.
constexpr float UNSETTLED = std::numeric_limits<float>::quiet_NaN();

void clearKeepingLittle(std::string& text, std::size_t kept) {
    if (text.capacity() > kept) {
        std::string().swap(text);
    } else {
        text.clear();
    }
}

class LinePipeline {
public:
    LinePipeline(OutputTarget target, RecordReader& table, const BeamStation& station, std::string_view prefix,
                 CityLineWriter writeLine);
    ~LinePipeline() { stopHelpers(); }
    LinePipeline(const LinePipeline&) = delete;
    LinePipeline& operator=(const LinePipeline&) = delete;

    /// Writes every batch to `console` in table order; see writeCityLines.
    void writeAll(Console& console, float& previousHeading);

private:
    // A batch goes round: Free (the reader's) -> Read (waiting for a
    // builder, then that builder's) -> Built (the writer's) -> Free. The
    // builders take Read batches in order, by nextToBuild_.
    enum class Stage { Free, Read, Built };
    struct Batch {
        Stage stage = Stage::Free;
        std::vector<CityRecord> cities = std::vector<CityRecord>(CITIES_PER_BATCH);
        std::vector<BeamResult> results = std::vector<BeamResult>(CITIES_PER_BATCH);
        std::vector<std::size_t> lineEnds = std::vector<std::size_t>(CITIES_PER_BATCH);  // in lines.text
        TextCollector lines;
        std::size_t count = 0;  // cities in the batch
        long firstNumber = 1;   // the number shown with its first city
        bool last = false;      // nothing is read after it
        std::exception_ptr fault;  // what stopped the batch after `count` cities
    };

    void readBatches();
    void fillBatch(Batch& batch, long firstNumber);
    void buildBatches();
    void buildLines(Batch& batch);
    void writeBatch(Console& console, Batch& batch, float& previousHeading);
    void stopHelpers();
    Batch& batchOf(std::size_t sequence) { return batches_[sequence % BATCHES]; }

    const OutputTarget target_;
    RecordReader& table_;
    const BeamStation station_;
    const std::string prefix_;
    const CityLineWriter writeLine_;

    // Batches are numbered in table order; batch n lives in batches_[n % BATCHES].
    std::array<Batch, BATCHES> batches_;
    std::mutex mutex_;
    std::condition_variable batchFreed_;
    std::condition_variable batchRead_;
    std::condition_variable batchBuilt_;
    bool stopping_ = false;
    bool readingDone_ = false;  // the reader has handed over its last batch
    std::size_t batchesRead_ = 0;
    std::size_t nextToBuild_ = 0;
    std::vector<std::thread> helpers_;
};

LinePipeline::LinePipeline(OutputTarget target, RecordReader& table, const BeamStation& station,
                           std::string_view prefix, CityLineWriter writeLine)
    : target_(target), table_(table), station_(station), prefix_(prefix), writeLine_(writeLine) {
    try {
        helpers_.emplace_back(&LinePipeline::readBatches, this);
        for (int i = 0; i < BUILDER_THREADS; ++i) helpers_.emplace_back(&LinePipeline::buildBatches, this);
    } catch (const std::system_error& error) {
        stopHelpers();
        throw FatalError(std::string("cannot start a thread for the listing: ") + error.what());
    }
}

void LinePipeline::stopHelpers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    batchFreed_.notify_all();
    batchRead_.notify_all();
    for (std::thread& helper : helpers_) {
        if (helper.joinable()) helper.join();
    }
}

void LinePipeline::readBatches() {
    long nextNumber = 1;
    for (std::size_t sequence = 0;; ++sequence) {
        Batch& batch = batchOf(sequence);
        {
            std::unique_lock lock(mutex_);
            batchFreed_.wait(lock, [&] { return stopping_ || batch.stage == Stage::Free; });
            if (stopping_) return;
        }
        fillBatch(batch, nextNumber);  // a Free batch is the reader's alone
        nextNumber += static_cast<long>(batch.count);
        {
            std::lock_guard lock(mutex_);
            batch.stage = Stage::Read;
            ++batchesRead_;
            readingDone_ = batch.last;
        }
        if (batch.last) {
            batchRead_.notify_all();
            return;
        }
        batchRead_.notify_one();
    }
}

void LinePipeline::fillBatch(Batch& batch, long firstNumber) {
    batch.count = 0;
    batch.firstNumber = firstNumber;
    batch.last = false;
    batch.fault = nullptr;
    std::size_t textBytes = 0;
    try {
        while (batch.count < CITIES_PER_BATCH && textBytes < BATCH_TEXT_BYTES) {
            if (table_.atEnd()) {
                batch.last = true;
                return;
            }
            CityRecord& city = batch.cities[batch.count];
            clearKeepingLittle(city.name, KEPT_TEXT_BYTES);
            clearKeepingLittle(city.stateCountry, KEPT_TEXT_BYTES);
            readCity(table_, city);
            if (matchesPrefix(city.name, prefix_)) {
                ++batch.count;
                textBytes += city.name.size() + city.stateCountry.size();
            }
        }
    } catch (...) {
        batch.fault = std::current_exception();
        batch.last = true;
    }
}

void LinePipeline::buildBatches() {
    for (;;) {
        Batch* batch;
        {
            std::unique_lock lock(mutex_);
            batchRead_.wait(lock, [&] { return stopping_ || readingDone_ || nextToBuild_ < batchesRead_; });
            if (stopping_ || nextToBuild_ == batchesRead_) return;
            batch = &batchOf(nextToBuild_++);
        }
        buildLines(*batch);
        {
            std::lock_guard lock(mutex_);
            batch->stage = Stage::Built;
        }
        batchBuilt_.notify_all();  // the writer may be waiting for another batch
    }
}

void LinePipeline::buildLines(Batch& batch) {
    std::string& text = batch.lines.text;
    clearKeepingLittle(text, KEPT_LINES_BYTES);
    Console lines{batch.lines, batch.lines, batch.lines};
    for (std::size_t i = 0; i < batch.count; ++i) {
        try {
            const CityRecord& city = batch.cities[i];
            const BeamResult result = computeBeam(station_, city.latitude, city.longitude, UNSETTLED);
            batch.results[i] = result;
            // The writer ends its line, which hands it to the collector.
            if (!std::isnan(result.headingDeg)) {
                writeLine_(lines, target_, batch.firstNumber + static_cast<long>(i), city, result);
            }
            batch.lineEnds[i] = text.size();
        } catch (...) {
            // Only running out of memory gets here; the loop on one thread would meet it at this city.
            batch.count = i;
            batch.fault = std::current_exception();
            return;
        }
    }
}

void LinePipeline::writeBatch(Console& console, Batch& batch, float& previousHeading) {
    const std::string_view text = batch.lines.text;
    std::size_t written = 0;  // bytes of the text written out
    const auto writeUpTo = [&](std::size_t end) {
        printWholeLines(console, target_, text.substr(written, end - written));
        written = end;
    };
    for (std::size_t i = 0; i < batch.count; ++i) {
        BeamResult result = batch.results[i];
        if (std::isnan(result.headingDeg)) {
            // Its line was left out: the lines before it, then its own.
            writeUpTo(batch.lineEnds[i]);
            result.headingDeg = previousHeading;
            writeLine_(console, target_, batch.firstNumber + static_cast<long>(i), batch.cities[i], result);
        }
        previousHeading = result.headingDeg;
    }
    if (batch.count > 0) writeUpTo(batch.lineEnds[batch.count - 1]);
}

void LinePipeline::writeAll(Console& console, float& previousHeading) {
    for (std::size_t sequence = 0;; ++sequence) {
        Batch& batch = batchOf(sequence);
        {
            std::unique_lock lock(mutex_);
            batchBuilt_.wait(lock, [&] { return batch.stage == Stage::Built; });
        }
        writeBatch(console, batch, previousHeading);
        const bool last = batch.last;
        const std::exception_ptr fault = batch.fault;
        {
            std::lock_guard lock(mutex_);
            batch.stage = Stage::Free;
        }
        batchFreed_.notify_one();
        if (fault) std::rethrow_exception(fault);
        if (last) return;
    }
}

}  // namespace

void writeCityLines(Console& console, OutputTarget target, RecordReader& table, const BeamStation& station,
                    std::string_view namePrefix, CityLineWriter writeLine, float& previousHeading) {
    LinePipeline pipeline(target, table, station, namePrefix, writeLine);
    pipeline.writeAll(console, previousHeading);
}

}  // namespace beamheading
