#!/usr/bin/python3
"""The log against an independent reading: a generated ADIF log of 5,000
QSOs over every current and deleted DXCC number and ten bands (HF, 6 m,
2 m, 70 cm), with what decides the hard cases (comments whose length
covers tag-like text, "<EOR>" among it; a header without <EOH>; a second
export joined on, after a record without its <EOR>; padded bands; DXCC 0; V
and Y and N; the data modes, phone, the image modes and one ADIF doesn't
define), and the answer worked out here
from the records as they were written: each entity's bands worked and
confirmed, the deleted apart, the totals. Then `beamheading log --csv` and
its table must say the same.

Usage: generated_log_test.py BEAMHEADING
"""
import csv
import io
import os
import random
import subprocess
import sys
import tempfile

program = os.path.abspath(sys.argv[1])
data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
table = [line.rstrip("\n").split("|") for line in open(os.path.join(data, "dxcc.dat"), encoding="utf-8")
         if line.strip() and not line.startswith("#")]
current = [(int(n), prefix) for n, name, deleted, prefix in table if deleted != "D"]
deleted = [(int(n), name) for n, name, d, prefix in table if d == "D"]
bands = ["160m", "80m", "40m", "30m", "20m", "15m", "10m", "6m", "2m", "70cm"]
# The image modes (phone), a submode written as the mode, and one ADIF
# doesn't define: each counts for its entity and band all the same.
modes = ["CW", "SSB", "FM", "FT8", "RTTY", "PSK", "SSTV", "FAX", "USB", "ZZMODE"]

rng = random.Random(44)


def field(name, value):
    return f"<{name}:{len(value.encode())}>{value}"


records, expected, gone = [], {}, {}
no_entity = 0
for i in range(5000):
    kind = rng.random()
    band, mode = rng.choice(bands), rng.choice(modes)
    qsl = rng.choice(["Y", "V", "N", ""])
    comment = rng.choice(["tnx", "tnx <EOR> fb", "<CALL:4>FAKE in a comment", "73 <eor>", "Zoë <BAND:3>20m"])
    if kind < 0.02:
        number, where = 0, None  # no entity: maritime mobile
    elif kind < 0.1:
        number, name = rng.choice(deleted)
        where = ("deleted", name)
    else:
        number, prefix = rng.choice(current)
        where = ("current", prefix)
    # A band as loggers pad it now and then.
    written_band = rng.choice([band, band, band, " " + band, band.upper() + " "])
    parts = [field("CALL", f"X{i}ABC"), field("BAND", written_band), field("MODE", mode), field("DXCC", str(number)),
             field("COMMENT", comment)]
    if qsl:
        parts.append(field("QSL_RCVD", qsl))
    rng.shuffle(parts)
    records.append(" ".join(parts) + " <EOR>")
    confirmed = qsl in ("Y", "V")
    if where is None:
        no_entity += 1
        continue
    book = expected if where[0] == "current" else gone
    cells = book.setdefault(where[1], {})
    cells[band] = "C" if confirmed or cells.get(band) == "C" else "W"

# A header that never ends: a line of text and a header field, then the
# records; halfway, a second export joined on with cat, the first one's last
# record without its <EOR> (kept, and said).
half = len(records) // 2
records[half - 1] = records[half - 1][:-len(" <EOR>")]
second = "Second export\n" + field("ADIF_VER", "3.1.4") + field("PROGRAMID", "other") + " <EOH>"
log = ("Exported by a logger that writes no <EOH\n" + field("ADIF_VER", "3.1.4") + "\n" +
       "\n".join(records[:half]) + "\n" + second + "\n" + "\n".join(records[half:]) + "\n")
unknown = sum(1 for record in records if "<MODE:6>ZZMODE" in record)
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "station.dat"), "w", newline="") as f:
        f.write('"W9XYZ","","","","","",40,90\r\n')
    with open(os.path.join(folder, "generated.adi"), "w", encoding="utf-8") as f:
        f.write(log)
    common = [program, "log", "generated.adi", "--cty=" + os.path.join(data, "cty.dat"),
              "--dxcc-table=" + os.path.join(data, "dxcc.dat")]
    got = subprocess.run(common + ["--csv"], cwd=folder, capture_output=True, text=True)
    if got.returncode != 0:
        sys.exit("log --csv failed: " + got.stderr)
    said = " ".join(line.removeprefix("beamheading: ") for line in got.stderr.splitlines())
    if "the header has no <EOH>" not in said:
        sys.exit("the header without its end was not said: " + got.stderr)
    if f"record {half} had no <EOR> before a header among the records; it is kept" not in said:
        sys.exit("the joined export's unfinished record was not said: " + got.stderr)
    if f"{unknown:,} QSOs of mode ZZMODE, which ADIF doesn't define" not in said:
        sys.exit("the mode ADIF doesn't define was not said once: " + got.stderr)
    rows = list(csv.reader(io.StringIO(got.stdout)))
    head, rows = rows[0], rows[1:]
    columns = head[3:]
    seen, seen_gone = {}, {}
    for row in rows:
        cells = {band: cell for band, cell in zip(columns, row[3:]) if cell}
        if row[0] == "(del)":
            seen_gone[row[1]] = cells
        else:
            seen[row[0]] = cells
    faults = []
    for name, want, have in (("current", expected, seen), ("deleted", gone, seen_gone)):
        for key in sorted(set(want) | set(have)):
            if want.get(key) != have.get(key):
                faults.append(f"{name} {key}: expected {want.get(key)}, read {have.get(key)}")
    table_text = subprocess.run(common, cwd=folder, capture_output=True, text=True).stdout.splitlines()
    worked = len(expected)
    confirmed = sum(1 for cells in expected.values() if "C" in cells.values())
    total = (f"{worked:,} entities worked, {confirmed:,} confirmed; {worked + len(gone):,} with the deleted; "
             f"5,000 QSOs, {no_entity:,} of no entity")
    if table_text[-1] != total:
        faults.append(f"the totals: expected '{total}', read '{table_text[-1]}'")
    if faults:
        print("\n".join(faults[:20]))
        sys.exit(f"{len(faults)} differences from the independent reading")
print(f"5,000 QSOs over {worked} current and {len(gone)} deleted entities: as worked out by hand")
