#!/usr/bin/python3
"""Makes data/areas.dat: the call areas of the DXCC entities (the districts
a country's calls are numbered by: VK6 Western Australia, W6 California,
JA8 Hokkaido, UA9[A-B] Chelyabinsk...), each with its position and zones,
so that a call's beam goes to its area rather than to its country's middle.

The facts are those of AreaOK1RR.tbl, as Debian's package cqrlog-data
carries it (/usr/share/cqrlog/ctyfiles). Its rows are read as follows (the
notation is inferred from the rows; docs/formats.md says the same):

  PATTERNS|NAME|CONTINENT|UTC OFFSET|LATITUDE|LONGITUDE|ITU|CQ||R|[FROM]-[TO]=DXCC

- PATTERNS, blank-separated, each the beginning of a call: letters and
  digits as they are, [A-GIJK] one of those characters, # a digit, % and ?
  any one character (the guest operators' "PY2/%%%%" is PY2/W1AW, the
  clubs' "JA1[YZ]%%" JA1YAA); a part after "/" is the call's next part,
  whole ("K6%/ANT": a call of California signing /ANT).
- A period of validity before "=": "2011/12/01-" from that day, "-2010/01/20"
  until that day, both ends, or nothing for always.
- "(B)", "(S)" and the like after a prefix are tags whose meaning the rows
  don't show: those patterns are left out, and said.

The table written is the program's own (docs/formats.md). The script
refuses to write it when a row names a DXCC number data/dxcc.dat lacks or
has a pattern it can't read, unless the row is among the MENDS below. It
checks each area's position: a point far from the rest of its entity's
areas, or one two differently named areas of the entity share, is
reported; those known wrong are mended below from public facts (each
area's capital). An area whose every row has ended, with none to replace
it, keeps its latest row, said: an area does not move.

Usage: make_call_areas.py [CTYFILES_FOLDER] [DXCC.DAT] > data/areas.dat
"""
import math
import re
import sys
from collections import defaultdict

folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/cqrlog/ctyfiles"
dxcc_path = sys.argv[2] if len(sys.argv) > 2 else "data/dxcc.dat"

# Rows whose text is wrong, mended: the text as the source has it -> what
# to read instead.
MENDS = {
    "KC4A{B-Z]%": "KC4A[B-Z]%",                   # "{" for "[": Antarctica's KC4 stations
    "UA[235]M[[A-V]A-Z]": "UA[235]M[A-V][A-Z]",   # as the row's other patterns have it
    "UA[235]Y[[A-V]A-Z]": "UA[235]Y[A-V][A-Z]",
    "OI[1-9][A%] OI[1-9][A%%]": "OI[1-9]A",       # a set holding a wildcard: its A
    "R[ACDEFGJ-O-RT-Z]2": "R[ACDEFGJ-OQT-Z]2",     # as the neighbouring rows have it
    "|-200905/31=": "|-2009/05/31=",              # a date's slash left out
    "|2007 2007/11/17-=": "|2007/11/17-=",        # a year before the date
    "|28.50EE|": "|28.50E|",                      # a letter twice
}

# Positions the source has wrong, by the area's name: the area's capital.
POSITION_MENDS = {
    # The source puts Hokkaido at Tokyo; Sapporo, its prefectural capital.
    "Japan (Hokkaido)": (43.06, 141.35),
}

# Qualifiers that tell a licence, a club or an event, not a place: an
# area's name is the row's name before them.
QUALIFIER = re.compile(
    r",\s*(guest operators?|special (& event |and contest |or contest )?stations?|club stations?|"
    r"contest stations?|class \w+|\d\w* class|cept|foundation licen[cs]e|intermediate licen[cs]e|"
    r"full licen[cs]e.*|novice.*|portable stations?|world war ii\. veteran|polar stations?|"
    r"[\w']+ class|novicio \w|resident|temporary visitor|repeaters?( or .*)?|[^,]*anniversary.*|[^,]*year of .*)\s*$",
    re.I)
ABBREVIATION = re.compile(r"\s*\([A-Z]{2,4}\)$")

# The rows' pattern notation, read into the program's: letters and digits,
# [..] a set, # a digit, ? any character, /PART.
SET = r"\[(?:[A-Z0-9](?:-[A-Z0-9])?)+\]"
PART = r"(?:[A-Z0-9]|%s|%%|#|\?)+" % SET
PATTERN = re.compile(r"^%s(?:/%s)*$" % (PART, PART))
DATE = re.compile(r"^(\d{4})/(\d{2})/(\d{2})$")


def degrees(text, positive, negative):
    match = re.match(r"^(\d+(?:\.\d+)?)([%s%s])$" % (positive, negative), text.strip())
    if not match:
        raise ValueError(text)
    value = float(match.group(1))
    return value if match.group(2) == positive else -value


def day(text):
    if not text:
        return ""
    match = DATE.match(text)
    if not match:
        raise ValueError(text)
    return "-".join(match.groups())


def distance_km(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * 6371 * math.asin(math.sqrt(h))


def area_name(name):
    """The place a row names: its entity and region ("Australia, Western
    Australia", "Japan (Kanto)"), without a licence's, a club's or an
    event's qualifiers after them."""
    name = name.strip()
    while True:
        shorter = QUALIFIER.sub("", name).strip()
        if shorter == name:
            break
        name = shorter
    return ABBREVIATION.sub("", ", ".join(name.split(", ")[:2]))


numbers = {}  # DXCC number: its entity's primary prefix in the country file; "" for a deleted one
for line in open(dxcc_path, encoding="utf-8"):
    if not line.startswith("#") and "|" in line:
        fields = line.rstrip("\n").split("|")
        numbers[fields[0]] = fields[3] if fields[2] != "D" else ""

faults, notes = [], []
areas = []  # dicts
for number_in_file, line in enumerate(open(f"{folder}/AreaOK1RR.tbl", encoding="latin-1"), 1):
    where = f"AreaOK1RR.tbl, line {number_in_file}"
    for wrong, right in MENDS.items():
        if wrong in line:
            line = line.replace(wrong, right)
            notes.append(f"{where}: {wrong} mended as {right}")
    fields = line.rstrip("\r\n").split("|")
    if len(fields) != 11:
        faults.append(f"{where}: {len(fields)} fields, not 11")
        continue
    period, _, number = fields[10].partition("=")
    if number in ("", "0"):
        notes.append(f"{where}: {fields[1]} left out (no DXCC entity)")
        continue
    patterns = []
    for pattern in fields[0].split():
        if re.search(r"\([A-Z]\)", pattern):
            notes.append(f"{where}: {pattern} left out (a tag of no stated meaning)")
            continue
        if not PATTERN.match(pattern):
            faults.append(f"{where}: the pattern {pattern} can't be read")
            continue
        patterns.append(pattern.replace("%", "?"))
    if number not in numbers:
        faults.append(f"{where}: DXCC {number} is not in {dxcc_path}")
        continue
    if not numbers[number]:
        notes.append(f"{where}: {fields[1]} left out (DXCC {number} is deleted)")
        continue
    start, _, end = period.partition("-")
    try:
        latitude = degrees(fields[4], "N", "S")
        longitude = degrees(fields[5], "E", "W")
        start, end = day(start), day(end)
    except ValueError as bad:
        faults.append(f"{where}: can't read {bad}")
        continue
    if not patterns:
        continue
    zones = []
    for zone, kind in ((fields[7].strip(), "CQ"), (fields[6].strip(), "ITU")):
        if zone and not (zone.isdigit() and 1 <= int(zone) <= (40 if kind == "CQ" else 90)):
            notes.append(f"{where}: {kind} zone {zone} is not one zone: left to the country file")
            zone = ""
        zones.append(str(int(zone)) if zone else "")
    name = area_name(fields[1])
    if name in POSITION_MENDS:
        latitude, longitude = POSITION_MENDS[name]
    areas.append({"dxcc": number, "prefix": numbers[number], "patterns": patterns, "name": name, "latitude": latitude,
                  "longitude": longitude, "cq": zones[0], "itu": zones[1],
                  "from": start, "to": end})

if faults:
    sys.stderr.write("\n".join(faults) + f"\n{len(faults)} rows can't be read: nothing written\n")
    sys.exit(1)

# An area whose rows have all ended keeps its latest (it does not move).
by_name = defaultdict(list)
for area in areas:
    by_name[(area["dxcc"], area["name"])].append(area)
for (number, name), rows in by_name.items():
    if all(row["to"] for row in rows):
        latest = max(rows, key=lambda row: row["to"])
        latest["to"] = ""
        notes.append(f"DXCC {number} {name}: every row ended; the latest kept, open-ended")

# Positions: far from the rest of its entity's areas, or shared by two areas
# whose names neither begins the other.
points = defaultdict(set)
by_entity = defaultdict(list)
# Only the districts (a prefix and its digit, perhaps a letter after it:
# JA8, VK6, UA9[A-B]) are compared: licence classes, clubs and events share
# their district's point by design.
DISTRICT = re.compile(r"^[A-Z0-9]{1,3}[0-9](\[[A-Z\-]+\]|[A-Z])?$")
for area in areas:
    if any(DISTRICT.match(pattern) for pattern in area["patterns"]):
        points[(area["dxcc"], area["latitude"], area["longitude"])].add(area["name"])
    by_entity[area["dxcc"]].append(area)
for (number, latitude, longitude), names in sorted(points.items()):
    names = sorted(names)
    for i, one in enumerate(names):
        for other in names[i + 1:]:
            if not other.startswith(one) and not one.startswith(other):
                notes.append(f"DXCC {number}: {one} and {other} at one point, {latitude}, {longitude}")
for number, rows in by_entity.items():
    middle = sorted(rows, key=lambda r: r["latitude"])[len(rows) // 2]
    spread = sorted(distance_km((r["latitude"], r["longitude"]), (middle["latitude"], middle["longitude"]))
                    for r in rows)
    typical = spread[len(spread) * 3 // 4]
    for row, far in zip(rows, (distance_km((r["latitude"], r["longitude"]),
                                           (middle["latitude"], middle["longitude"])) for r in rows)):
        if far > max(1500, 4 * typical):
            notes.append(f"DXCC {number}: {row['name']} {far:.0f} km from its entity's other areas")

sys.stderr.write("\n".join(sorted(set(notes))) + f"\n{len(areas)} areas written\n")

out = ["# The call areas of the DXCC entities: each call's district, with its",
       "# position and zones. Facts of AreaOK1RR.tbl (Debian's cqrlog-data); made by",
       "# tools/make_call_areas.py, do not edit by hand. See docs/formats.md.",
       "# dxcc|entity's primary prefix|patterns|name|latitude|longitude|cq|itu|from|to"]
for area in areas:
    out.append("|".join([area["dxcc"], area["prefix"], " ".join(area["patterns"]), area["name"], f"{area['latitude']:g}",
                         f"{area['longitude']:g}", area["cq"], area["itu"], area["from"], area["to"]]))
sys.stdout.write("\n".join(out) + "\n")
