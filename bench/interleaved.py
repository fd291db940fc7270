#!/usr/bin/python3
"""Two builds of the program side by side on the same work, their runs
interleaved (one of each in turn, so that a busy moment falls on both): the
median wall time and the peak resident memory of each, and their ratio.

Usage: interleaved.py OLD NEW [--runs N] [--only NAME,...]
OLD and NEW are two builds' programs (a worktree's build-bench/src/beamheading,
say). The work, made in a temporary folder with the seeded tables of
make_table.py and the spots and log of bench.py:
  paths      map of 100,000 spread cities with --to=Ve (6,599 paths)
  few paths  map of 100,000 spread cities with --to=Miver (10 paths), and the
             same map alone: NEW's few paths over NEW's map alone
  log map    map --log of 500,000 QSOs
  spots csv  spots - --csv of 100,000 lines
  wide       list --long-path --km --locator of 1,000,000 cities
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

import bench

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    country = os.path.join(HERE, "..", "data", "cty.dat")
    with tempfile.TemporaryDirectory(prefix="beamheading-interleaved-") as folder:
        def sub(name):
            path = os.path.join(folder, name)
            os.makedirs(path, exist_ok=True)
            with open(os.path.join(path, "Station.dat"), "w", newline="") as f:
                f.write('"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n')
            return path
        spread, million = sub("spread"), sub("million")
        subprocess.run([sys.executable, os.path.join(HERE, "make_table.py"), "100000",
                        os.path.join(spread, "Location.dat"), "1"], check=True)
        subprocess.run([sys.executable, os.path.join(HERE, "make_table.py"), "1000000",
                        os.path.join(million, "Location.dat"), "1"], check=True)
        logs = sub("logs")
        shutil.copy(os.path.join(HERE, "..", "data", "location.dat"), os.path.join(logs, "Location.dat"))
        bench.write_spots_and_log(logs)
        works = {  # name: (folder, arguments, stdin)
            "paths": (spread, ["map", "--to=Ve", "-o", "m.svg"], None),
            "few paths": (spread, ["map", "--to=Miver", "-o", "m.svg"], None),
            "map alone": (spread, ["map", "-o", "m.svg"], None),
            "log map": (logs, ["map", "--log=log.adi", "--from=FN31pr", "--cty=" + country, "-o", "m.svg"], None),
            "spots csv": (logs, ["spots", "-", "--csv", "--from=FN31pr", "--cty=" + country], "spots.txt"),
            "wide": (million, ["list", "--long-path", "--km", "--locator"], None),
        }
        only = [name for name in args.only.split(",") if name] or list(works)
        print(f"{'work':>12} {'old s':>8} {'new s':>8} {'new/old':>8} {'old KiB':>9} {'new KiB':>9}")
        medians = {}
        for name in only:
            where, arguments, stdin = works[name]
            answers = open(os.path.join(where, stdin)).read() if stdin else ""
            times = {old: [], new: []}
            peaks = {old: 0, new: 0}
            for _ in range(args.runs):
                for program in (old, new):
                    took, peak = bench.run_once(program, where, arguments, answers)
                    times[program].append(took)
                    peaks[program] = max(peaks[program], peak or 0)
            medians[name] = {p: statistics.median(t) for p, t in times.items()}
            o, n = medians[name][old], medians[name][new]
            print(f"{name:>12} {o:>8.3f} {n:>8.3f} {n / o:>7.2f}x {peaks[old]:>9} {peaks[new]:>9}", flush=True)
        if "few paths" in medians and "map alone" in medians:
            ratio = medians["few paths"][new] / medians["map alone"][new]
            print(f"new: 10 paths over the map alone {ratio:.2f}x")


if __name__ == "__main__":
    main()
