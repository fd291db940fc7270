#!/usr/bin/env bash
# The README's first command: builds the program alone (no tests, no
# benchmarks, so that it starts quickly) and starts it in run/, a working
# folder of its own (ignored by git) that holds your data files. The starter
# city table is copied in when the folder has no city table yet; your own
# files are never overwritten. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build
cmake --build build -j"$(nproc)" --target beamheading
mkdir -p run
ls run | grep -qix location.dat || cp data/location.dat run/Location.dat
cd run
exec ../build/src/beamheading "$@"
