#!/usr/bin/env bash
# Builds the program with a printer command that discards its input, then
# times its listing over seeded tables of 1,000, 100,000 and 1,000,000
# cities (made in a temporary folder and removed afterwards), and runs the
# micro benchmarks when Google Benchmark is installed. Where PROJ's geod is
# installed (Debian's proj-bin), it also times geod -I on the same pairs
# and the screen listing of the largest table, both pinned to one core.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    "-DBEAMHEADING_PRINTER_COMMAND=cat > /dev/null" > /dev/null
cmake --build build-bench -j"$(nproc)" > /dev/null
python3 bench/bench.py build-bench/src/beamheading "$@"
if command -v geod > /dev/null && command -v taskset > /dev/null; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    python3 bench/make_table.py 1000000 "$work/Location.dat" 1
    printf '"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n' > "$work/Station.dat"
    python3 bench/geod_pairs.py "$work/Location.dat" 40 90 "$work/pairs.txt"
    printf '\n1\n1\n99\n' > "$work/answers.txt"
    program=$PWD/build-bench/src/beamheading
    best() {  # the best of five runs of "$@", in seconds
        local fastest=
        for _ in 1 2 3 4 5; do
            local start end
            start=$(date +%s.%N); "$@"; end=$(date +%s.%N)
            fastest=$(python3 -c "t=$end-$start; f='$fastest'; print(t if not f or t<float(f) else f)")
        done
        echo "$fastest"
    }
    listing=$(best sh -c "cd '$work' && taskset -c 0 '$program' < answers.txt > screen.txt")
    geodesic=$(best sh -c "taskset -c 0 geod -I +ellps=WGS84 +units=mi -f %.1f < '$work/pairs.txt' > '$work/geod.txt'")
    python3 -c "print(f'1,000,000 cities on one core: listing {$listing:.3f} s, geod -I {$geodesic:.3f} s, ratio {$listing/$geodesic:.3f}')"
fi
# The desk: a million spots to a client of its events (where it is built).
# Its reads under wrk's load, beside nginx where they are installed.
if build-bench/src/beamheading desk --help > /dev/null 2>&1; then
    python3 bench/desk_bench.py build-bench/src/beamheading
    if command -v wrk > /dev/null; then python3 bench/desk_http.py build-bench/src/beamheading; fi
fi
# QSOs logged one command each.
python3 bench/qso_bench.py build-bench/src/beamheading
if [ -x build-bench/bench/micro_benchmarks ]; then
    build-bench/bench/micro_benchmarks --benchmark_min_time=0.2
fi
