#!/usr/bin/python3
"""10,000 QSOs logged one qso command each, as a contest's evening from a
script: the time per QSO (the program started, the log read for a
duplicate, the record appended and synced), first against an empty log and
last against one of 9,999 QSOs, and the log read back whole.

Usage: qso_bench.py BEAMHEADING [COUNT]
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time

program = os.path.abspath(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
folder = tempfile.mkdtemp(prefix="beamheading-qso-bench-")
atexit.register(shutil.rmtree, folder, True)  # gone when the run ends, passed or failed
subprocess.run([program, "station", "K1ABC", "FN31pr"], cwd=folder, check=True, capture_output=True)
times = []
started = time.perf_counter()
for i in range(count):
    call = f"K{i // 676 % 10}{chr(65 + i // 26 % 26)}{chr(65 + i % 26)}{i // 6760}"
    minute = i % 1440
    at = f"2027-01-{4 + i // 1440:02d}T{minute // 60:02d}:{minute % 60:02d}Z"
    before = time.perf_counter()
    subprocess.run([program, "qso", call, "--khz=14025", "--mode=CW", "--at=" + at, "--dupe-ok"], cwd=folder,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append(time.perf_counter() - before)
whole = time.perf_counter() - started
read = subprocess.run([program, "log", "log.adi"], cwd=folder, capture_output=True, text=True, check=True)
size = os.path.getsize(os.path.join(folder, "log.adi"))
tenth = max(1, count // 10)
print(f"{count:,} QSOs, one qso each: {whole / count * 1000:.2f} ms a QSO on average; "
      f"the first {tenth:,} {sum(times[:tenth]) / tenth * 1000:.2f} ms, the last {tenth:,} "
      f"{sum(times[-tenth:]) / tenth * 1000:.2f} ms; the log {size / 1e6:.1f} MB; "
      f"{read.stdout.strip().splitlines()[-1]}")
