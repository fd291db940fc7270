#!/usr/bin/python3
"""Makes data/dxcc.dat: the DXCC entities by their numbers (ARRL's DXCC
list, as ADIF's DXCC field gives them), current and deleted, each with the
primary prefix of its entity in the country file the program ships
(data/cty.dat), so that a log's DXCC number decides its entity on any
machine, Windows's among them.

The numbers and names are the facts of Country.tab and CountryDel.tab as
Debian's package cqrlog-data carries them (/usr/share/cqrlog/ctyfiles);
each current entity is matched to the country file's by its prefix (as the
country file's prefixes and aliases take it, "3D2(C)" as "3D2/c"), else by
name, else by the few matches written out below.

Usage: make_dxcc_table.py [CTYFILES_FOLDER] [CTY.DAT] > data/dxcc.dat
"""
import re
import sys
import unicodedata

folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/cqrlog/ctyfiles"
cty_path = sys.argv[2] if len(sys.argv) > 2 else "data/cty.dat"

# Entities whose Country.tab prefix and name match no country-file entity
# by rule: their numbers' entities, by primary prefix.
BY_HAND = {
    "117": "4U1I", "289": "4U1U", "47": "CE0Y", "217": "CE0X", "125": "CE0Z", "191": "E5/n", "234": "E5/s",
    "177": "JD/m", "192": "JD/o", "138": "KH7K", "56": "PY0F", "253": "PY0S", "273": "PY0T", "61": "R1FJ",
    "15": "UA9", "54": "UA", "126": "UA2", "111": "VK0H", "153": "VK0M", "147": "VK9L", "171": "VK9M",
    "189": "VK9N", "303": "VK9W", "35": "VK9X", "11": "VU4", "142": "VU7", "291": "K", "201": "ZS8",
    "506": "BS7", "519": "PJ5",
}


def fold(text):
    text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode().lower()
    return " ".join(re.findall(r"[a-z0-9]+", text))


entities = {}  # primary prefix, as the file writes it: name
prefixes = {}  # every prefix and alias, lower case: primary prefix
text = open(cty_path, encoding="latin-1").read()
for record in text.split(";"):
    head = re.match(r"\s*([^:\n]+):\s*\d+:\s*\d+:\s*\w+:\s*[-\d.]+:\s*[-\d.]+:\s*[-\d.]+:\s*(\S+):(.*)", record, re.S)
    if not head:
        continue
    name, primary, aliases = head.group(1).strip(), head.group(2), head.group(3)
    if primary.startswith("*"):
        continue  # an entity for some contests only
    entities[primary] = name
    prefixes[primary.lower()] = primary
    for alias in re.split(r"[,\s]+", aliases):
        alias = re.sub(r"[\(\[<{~].*", "", alias.strip())
        if alias and not alias.startswith("="):
            prefixes.setdefault(alias.lower(), primary)
by_name = {fold(name): primary for primary, name in entities.items()}


def entity_of(number, prefix, name):
    if number in BY_HAND:
        return BY_HAND[number]
    for part in prefix.split():
        bare = re.match(r"^([^(]+)\((\w+)\)$", part)
        for key in ([bare.group(1) + "/" + bare.group(2), bare.group(1) + bare.group(2)] if bare else [part]):
            if key.lower() in prefixes:
                return prefixes[key.lower()]
    return by_name.get(fold(name))


lines = ["# The DXCC entities by number, current and deleted, and the primary prefix",
         "# of each current one in data/cty.dat. Facts of ARRL's DXCC list from",
         "# Country.tab and CountryDel.tab (Debian's cqrlog-data); made by",
         "# tools/make_dxcc_table.py, do not edit by hand.",
         "# number|name|deleted|primary prefix"]
# Deleted entities CountryDel.tab names by one of their islands: ARRL's
# list of deleted entities names them so.
DELETED_NAMES = {"85": "Bonaire, Curacao", "255": "Sint Maarten, Saba, St. Eustatius"}

unmatched = []
rows = []
seen = set()
for file, deleted in (("Country.tab", False), ("CountryDel.tab", True)):
    for line in open(f"{folder}/{file}", encoding="latin-1"):
        fields = line.rstrip("\r\n").split("|")
        if len(fields) < 9 or not fields[8].strip().isdigit():
            continue
        number, prefix, name = fields[8].strip(), fields[0].strip(), fields[1].strip()
        # One line a number: an entity with two prefixes in its time
        # (Okinawa, 193, as J9 and as KR) has two rows there.
        if number in seen:
            continue
        seen.add(number)
        if deleted:
            name = DELETED_NAMES.get(number, name)
        primary = "" if deleted else entity_of(number, prefix, name)
        if not deleted and (primary is None or primary not in entities):
            unmatched.append(f"{number} {prefix} {name}")
            primary = ""
        rows.append((int(number), name, "D" if deleted else "", primary))
if unmatched:
    sys.exit("no country-file entity for:\n  " + "\n  ".join(unmatched))
for number, name, deleted, primary in sorted(rows):
    lines.append(f"{number}|{name}|{deleted}|{primary}")
print("\n".join(lines))
