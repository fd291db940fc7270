#!/usr/bin/env python3
"""Times the real program's listing over seeded city tables.

For each table size and path (screen listing with the screen redirected to a
file, printer listing into a discarding printer command, search with an
empty prefix) it runs the program several times and prints the median wall
time, microseconds per city and the peak resident memory.

Usage: bench.py PROGRAM [--runs N] [--sizes 1000,100000,1000000]
PROGRAM must be built with a printer command that discards its input.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PATHS = {
    "screen": "\n1\n1\n99\n",
    "printer": "\n1\n2\n99\n",
    "search": "\n1\n4\n\n\n99\n",
}


TIME = "/usr/bin/time"  # GNU time: the peak memory of the program alone


def run_once(program, folder, answers):
    """Wall time, and peak resident memory in KiB (None without GNU time).

    The peak is taken by GNU time: Linux carries the parent's peak across
    exec, so the figure wait4 gives a Python parent would be Python's own.
    """
    with open(os.path.join(folder, "answers.txt"), "w") as f:
        f.write(answers)
    command = [program]
    measured = os.access(TIME, os.X_OK)
    if measured:
        command = [TIME, "-f", "%M", "-o", os.path.join(folder, "peak.txt"), program]
    with open(os.path.join(folder, "answers.txt")) as stdin, open(os.path.join(folder, "screen.txt"), "w") as stdout:
        start = time.perf_counter()
        status = subprocess.run(command, stdin=stdin, stdout=stdout, cwd=folder).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"the program failed with status {status} in {folder}")
    peak = None
    if measured:
        with open(os.path.join(folder, "peak.txt")) as f:
            peak = int(f.read().split()[-1])
    return elapsed, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="1000,100000,1000000")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    print(f"{'cities':>9} {'path':<8} {'median s':>9} {'us/city':>8} {'peak KiB':>9}")
    with tempfile.TemporaryDirectory(prefix="beamheading-bench-") as top:
        for size in (int(s) for s in args.sizes.split(",")):
            folder = os.path.join(top, str(size))
            os.makedirs(folder)
            subprocess.run([sys.executable, os.path.join(HERE, "make_table.py"), str(size),
                            os.path.join(folder, "Location.dat"), "1"], check=True)
            with open(os.path.join(folder, "Station.dat"), "w", newline="") as f:
                f.write('"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n')
            for path, answers in PATHS.items():
                times, peaks = [], []
                for _ in range(args.runs):
                    elapsed, peak = run_once(program, folder, answers)
                    times.append(elapsed)
                    peaks.append(peak)
                median = statistics.median(times)
                peak = "-" if peaks[0] is None else max(peaks)
                print(f"{size:>9} {path:<8} {median:>9.3f} {median / size * 1e6:>8.3f} {peak:>9}", flush=True)


if __name__ == "__main__":
    main()
