#!/usr/bin/env bash
# Builds the program with a printer command that discards its input, then
# times its listing over seeded tables of 1,000, 100,000 and 1,000,000
# cities (made in a temporary folder and removed afterwards), and runs the
# micro benchmarks when Google Benchmark is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    "-DBEAMHEADING_PRINTER_COMMAND=cat > /dev/null" > /dev/null
cmake --build build-bench -j"$(nproc)" > /dev/null
python3 bench/bench.py build-bench/src/beamheading "$@"
if [ -x build-bench/bench/micro_benchmarks ]; then
    build-bench/bench/micro_benchmarks --benchmark_min_time=0.2
fi
