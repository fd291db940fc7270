#!/usr/bin/python3
"""A call's heading goes to its call area: the program's call --csv against
GeographicLib's GeodSolve (an independent geodesic on the WGS84 ellipsoid)
from a station in Cambridge, England, to each area's position; and the
beam the areas change, against the entities' points (--areas=none).

Exit status 77 (skipped) without GeodSolve.

    area_headings_test.py BEAMHEADING DATA_FOLDER
"""
import csv
import io
import shutil
import subprocess
import sys

program, data = sys.argv[1], sys.argv[2]
if not shutil.which("GeodSolve"):
    print("skipped: GeodSolve (geographiclib-tools) is not installed")
    sys.exit(77)

STATION = (52.2, 0.12)  # Cambridge
# The call, and its area as the source's rows give it (worked out by hand).
CALLS = {
    "VK6AA": "Australia, Western Australia", "VK2ABC": "Australia, New South Wales", "W6XX": "USA - CA",
    "K1ABC": "USA - CT,MA,ME,NH,RI,VT", "VE7ABC": "Canada, British Columbia", "JA8ABC": "Japan (Hokkaido)",
    "PY2XX": "Brazil, Sao Paulo", "UA0ABC": "Russia (Asiatic), Krasnoyarskiy kray", "ZS6ABC": "South Africa, Gauteng",
    "LU1ABC": "Argentina, Buenos Aires", "W1AW/6": "USA - CA", "VK6/W1AW": "Australia, Western Australia",
}


def rows(*options):
    answer = subprocess.run([program, "call", "--csv", "--from=52.2N,0.12E", "--cty=" + data + "/cty.dat",
                             *options, *CALLS], capture_output=True, text=True, check=True)
    return {row["call"]: row for row in csv.DictReader(io.StringIO(answer.stdout))}


def geodesic_azimuth(latitude, east_longitude):
    line = f"{STATION[0]} {STATION[1]} {latitude} {east_longitude}\n"
    answer = subprocess.run(["GeodSolve", "-i"], input=line, capture_output=True, text=True, check=True)
    return float(answer.stdout.split()[0]) % 360


faults = []
at_areas = rows("--areas=" + data + "/areas.dat")
at_points = rows("--areas=none")
for call, area in CALLS.items():
    row = at_areas[call]
    if row["area"] != area:
        faults.append(f"{call}: area {row['area']!r}, not {area!r}")
    reference = geodesic_azimuth(float(row["latitude_n"]), float(row["longitude_e"]))
    # A sphere's heading against the ellipsoid's: within half a degree.
    if abs((float(row["heading"]) - reference + 180) % 360 - 180) > 0.5:
        faults.append(f"{call}: heading {row['heading']}, GeodSolve {reference:.2f}")
    if at_points[call]["area"]:
        faults.append(f"{call}: an area with --areas=none")
# The beam the areas move: VK6 22 degrees off the middle of Australia.
moved = abs(float(at_areas["VK6AA"]["heading"]) - float(at_points["VK6AA"]["heading"]))
if not 20 < moved < 24:
    faults.append(f"VK6AA moved {moved:.1f} degrees by its area, not about 22")
if faults:
    print("\n".join(faults))
    sys.exit(1)
print(f"{len(CALLS)} calls at their areas, each heading within 0.5 degrees of GeodSolve's")
