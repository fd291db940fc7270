#!/usr/bin/env python3
"""Times the real program's listing over seeded city tables.

For each table size and path (screen listing with the screen redirected to a
file, printer listing into a discarding printer command, search with an
empty prefix; the command line's list, its wider report, its CSV and a list
sorted by heading) it runs the program several times and prints the median
wall time, microseconds per city and the peak resident memory; then, for
each size, list's time over the screen listing's and the sorted list's
memory a city beyond the plain list's.

Then it times the map (beamheading map) of the starter table and of a
100,000-city table, and gives the SVG's size; last, spots of 100,000 lines
from standard input (as lines and as CSV), log of 500,000 QSOs and the map
of that log.

Usage: bench.py PROGRAM [--runs N] [--sizes 1000,100000,1000000]
PROGRAM must be built with a printer command that discards its input.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PATHS = {  # name: (arguments, answers)
    "screen": ([], "\n1\n1\n99\n"),
    "printer": ([], "\n1\n2\n99\n"),
    "search": ([], "\n1\n4\n\n\n99\n"),
    "list": (["list"], ""),
    "wide": (["list", "--long-path", "--km", "--locator"], ""),
    "wide+sun": (["list", "--long-path", "--km", "--locator", "--sun=2026-12-22"], ""),
    "csv": (["list", "--csv"], ""),
    "sorted": (["list", "--sort=heading"], ""),
}


TIME = "/usr/bin/time"  # GNU time: the peak memory of the program alone


def run_once(program, folder, arguments, answers):
    """Wall time, and peak resident memory in KiB (None without GNU time).

    The peak is taken by GNU time: Linux carries the parent's peak across
    exec, so the figure wait4 gives a Python parent would be Python's own.
    """
    with open(os.path.join(folder, "answers.txt"), "w") as f:
        f.write(answers)
    command = [program] + arguments
    measured = os.access(TIME, os.X_OK)
    if measured:
        command = [TIME, "-f", "%M", "-o", os.path.join(folder, "peak.txt")] + command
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
            medians, peaks = {}, {}
            for path, (arguments, answers) in PATHS.items():
                times, peak_list = [], []
                for _ in range(args.runs):
                    elapsed, peak = run_once(program, folder, arguments, answers)
                    times.append(elapsed)
                    peak_list.append(peak)
                medians[path] = median = statistics.median(times)
                peaks[path] = peak = None if peak_list[0] is None else max(peak_list)
                shown = "-" if peak is None else peak
                print(f"{size:>9} {path:<8} {median:>9.3f} {median / size * 1e6:>8.3f} {shown:>9}", flush=True)
            line = f"{size:>9} list / screen {medians['list'] / medians['screen']:.2f}x"
            if peaks["list"] is not None:
                line += f", sorted {(peaks['sorted'] - peaks['list']) * 1024 / size:.0f} bytes a city"
            print(line, flush=True)
    bench_map(program, args.runs)
    bench_spots_and_log(program, args.runs)
    bench_calls(program, args.runs)


def packed_table(count, path):
    """`count` cities packed into a 0.5-degree square (Europe), seeded."""
    rng = random.Random(count)
    with open(path, "w", encoding="utf-8", newline="") as out:
        for i in range(count):
            out.write(f'"Packed {i}","Crowd",{rng.uniform(50, 50.5):.4f},{rng.uniform(-10.5, -10):.4f}\r\n')


def bench_map(program, runs):
    """The map of the starter table, of 100,000 and 1,000,000 cities over the
    globe and of 100,000 and 200,000 packed into a 0.5-degree square: median
    seconds, bytes and peak memory."""
    print(f"{'map of':>24} {'median s':>9} {'bytes':>11} {'peak KiB':>9}")
    with tempfile.TemporaryDirectory(prefix="beamheading-map-") as top:
        tables = {"starter table": os.path.join(HERE, "..", "data", "location.dat")}
        for count in (100000, 1000000):
            made = os.path.join(top, f"cities-{count}.dat")
            subprocess.run([sys.executable, os.path.join(HERE, "make_table.py"), str(count), made, "1"], check=True)
            tables[f"{count:,} cities"] = made
        for count in (100000, 200000):
            packed = os.path.join(top, f"packed-{count}.dat")
            packed_table(count, packed)
            tables[f"{count:,} packed in 0.5 deg"] = packed
        tables["starter table, grey line"] = tables["starter table"]
        # The same maps with two paths and their long paths: at most 1.5 times
        # the map without them.
        paths = {"1,000,000 cities, paths": ("1,000,000 cities", ["--to=Hamtotonri", "--to=Vetosan"]),
                 "200,000 packed, paths": ("200,000 packed in 0.5 deg", ["--to=Packed 199999", "--to=Packed 5000"])}
        for name, (table, _) in paths.items():
            tables[name] = tables[table]
        for name, table in tables.items():
            at = ["--at=2026-12-22T18:30Z"] if "grey line" in name else []
            if name in paths:
                at = paths[name][1] + ["--long-path"]
            folder = os.path.join(top, name.replace(" ", "-").replace(",", "").replace(".", ""))
            os.makedirs(folder)
            with open(table, "rb") as source, open(os.path.join(folder, "location.dat"), "wb") as copy:
                copy.write(source.read())
            with open(os.path.join(folder, "station.dat"), "w", newline="") as f:
                f.write('"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n')
            times, peaks = [], []
            for _ in range(runs):
                elapsed, peak = run_once(program, folder, ["map", "-o", "map.svg"] + at, "")
                times.append(elapsed)
                peaks.append(peak)
            size = os.path.getsize(os.path.join(folder, "map.svg"))
            shown = "-" if peaks[0] is None else max(peaks)
            print(f"{name:>24} {statistics.median(times):>9.3f} {size:>11,} {shown:>9}", flush=True)


def bench_calls(program, runs):
    """call with one call sign and with a thousand (the shipped country file, read once a run)."""
    print(f"{'call':>24} {'median s':>9} {'peak KiB':>9}")
    country_file = os.path.join(HERE, "..", "data", "cty.dat")
    rng = random.Random(1)
    prefixes = ["JA", "VP8", "ZS", "CT3/", "DL", "G", "EA6", "KH6", "VK", "PY", "UA9", "4X", "LU", "ZL", "W", "K"]
    calls = [rng.choice(prefixes) + str(rng.randint(0, 9)) + "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                                                       for _ in range(3)) for _ in range(1000)]
    with tempfile.TemporaryDirectory(prefix="beamheading-call-") as folder:
        for name, words in (("1 call", calls[:1]), ("1,000 calls", calls)):
            times, peaks = [], []
            for _ in range(runs):
                elapsed, peak = run_once(program, folder, ["call", "--from=FN31pr", "--cty=" + country_file] + words, "")
                times.append(elapsed)
                peaks.append(peak)
            shown = "-" if peaks[0] is None else max(peaks)
            print(f"{name:>24} {statistics.median(times):>9.3f} {shown:>9}", flush=True)
        # call - over 100,000 calls, as lines and as CSV: at their call areas
        # (the shipped table, read once), and at their entities' points.
        many = "\n".join(rng.choice(prefixes) + str(rng.randint(0, 9)) +
                         "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3)) for _ in range(100000))
        # The two runs interleaved, one of each in turn, so that a busy moment
        # of the machine falls on both.
        for form, extra in (("lines", []), ("CSV", ["--csv"])):
            times = {"areas": [], "none": []}
            peaks = {"areas": [], "none": []}
            for _ in range(runs):
                for areas in ("areas", "none"):
                    elapsed, peak = run_once(program, folder, ["call", "-", "--from=FN31pr", "--cty=" + country_file] +
                                             extra + ([] if areas == "areas" else ["--areas=none"]), many + "\n")
                    times[areas].append(elapsed)
                    peaks[areas].append(peak)
            medians = {areas: statistics.median(times[areas]) for areas in times}
            for areas in ("areas", "none"):
                shown = "-" if peaks[areas][0] is None else max(peaks[areas])
                print(f"{'100,000 calls, ' + form + ', ' + areas:>24} {medians[areas]:>9.3f} {shown:>9}", flush=True)
            print(f"{form + ', areas / none':>24} {medians['areas'] / medians['none']:>9.2f}x", flush=True)


def write_spots_and_log(folder):
    """The seeded spots.txt (100,000 lines) and log.adi (500,000 QSOs, ADIF as
    a logger writes it) in `folder`."""
    rng = random.Random(2)
    prefixes = ["JA", "VP8", "ZS", "CT3", "DL", "G", "EA6", "KH6", "VK", "PY", "UA9", "4X", "LU", "ZL", "W", "K"]
    bands = [("160m", 1820.0), ("80m", 3525.0), ("40m", 7010.0), ("30m", 10110.0), ("20m", 14025.0),
             ("17m", 18080.0), ("15m", 21025.0), ("12m", 24900.0), ("10m", 28025.0), ("6m", 50313.0)]

    def call():
        return rng.choice(prefixes) + str(rng.randint(0, 9)) + "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                                                       for _ in range(3))

    with open(os.path.join(folder, "spots.txt"), "w") as f:
        for i in range(100000):
            band, khz = rng.choice(bands)
            f.write(f"DX de {call():<9}: {khz + rng.randint(0, 20):>9.1f}  {call():<12} CW 599 up 1"
                    f"{'':>19}{rng.randint(0, 23):02d}{rng.randint(0, 59):02d}Z FN20\n")
    with open(os.path.join(folder, "log.adi"), "w") as f:
        f.write("Exported for the benchmark\n<ADIF_VER:5>3.1.4 <EOH>\n")
        for i in range(500000):
            band, khz = rng.choice(bands)
            c = call()
            f.write(f"<CALL:{len(c)}>{c} <QSO_DATE:8>20261222 <TIME_ON:4>1234 <BAND:{len(band)}>{band} "
                    f"<FREQ:6>{khz / 1000:.3f} <MODE:2>CW <QSL_RCVD:1>{rng.choice('YN')} <EOR>\n")


def bench_spots_and_log(program, runs):
    """spots of 100,000 lines from standard input, and log of 500,000 QSOs
    (ADIF as a logger writes it), both with the shipped country file."""
    print(f"{'spots and log':>24} {'median s':>9} {'peak KiB':>9}")
    country_file = os.path.join(HERE, "..", "data", "cty.dat")
    with tempfile.TemporaryDirectory(prefix="beamheading-spots-") as folder:
        write_spots_and_log(folder)
        for name, arguments, stdin in (
                ("100,000 spots", ["spots", "-", "--from=FN31pr", "--cty=" + country_file], "spots.txt"),
                ("100,000 spots, CSV", ["spots", "-", "--csv", "--from=FN31pr", "--cty=" + country_file], "spots.txt"),
                ("log of 500,000 QSOs", ["log", "log.adi", "--cty=" + country_file], None),
                ("map --log, 500,000 QSOs", ["map", "--log=log.adi", "--from=FN31pr", "--cty=" + country_file,
                                             "-o", "map.svg"], None)):
            times, peaks = [], []
            for _ in range(runs):
                command = [program] + arguments
                if os.access(TIME, os.X_OK):
                    command = [TIME, "-f", "%M", "-o", os.path.join(folder, "peak.txt")] + command
                with open(os.path.join(folder, stdin or "log.adi")) as source, \
                        open(os.path.join(folder, "out.txt"), "w") as out:
                    start = time.perf_counter()
                    status = subprocess.run(command, stdin=source if stdin else subprocess.DEVNULL, stdout=out,
                                            stderr=subprocess.DEVNULL, cwd=folder).returncode
                    times.append(time.perf_counter() - start)
                if status != 0:
                    sys.exit(f"{name}: the program failed with status {status}")
                peaks.append(int(open(os.path.join(folder, "peak.txt")).read()) if os.access(TIME, os.X_OK) else None)
            shown = "-" if peaks[0] is None else max(peaks)
            svg = f" {os.path.getsize(os.path.join(folder, 'map.svg')):>11,} bytes" if arguments[0] == "map" else ""
            print(f"{name:>24} {statistics.median(times):>9.3f} {shown:>9}{svg}", flush=True)


if __name__ == "__main__":
    main()
