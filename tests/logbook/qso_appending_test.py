#!/usr/bin/python3
"""qso against the real file system, as operators' machines misbehave: two
copies appending at once, copies killed (SIGKILL) at any moment while
appending, a disk that fills up (the file size limit, ulimit -f), the log
held locked by another program, a file that is no log. After each, the log
holds every QSO answered "Logged", each record whole, and reads back
without a refused record; where nothing was logged, not a byte changed.

Usage: qso_appending_test.py BEAMHEADING
"""
import atexit
import fcntl
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

program = os.path.abspath(sys.argv[1])
folder = tempfile.mkdtemp(prefix="beamheading-qso-")
atexit.register(shutil.rmtree, folder, True)  # gone when the run ends, passed or failed
log = os.path.join(folder, "log.adi")
failures = []


def run(*words, limit=None, timeout=60):
    def limited():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return subprocess.run([program, *words], cwd=folder, capture_output=True, text=True, timeout=timeout,
                          preexec_fn=limited)


def check(condition, what):
    if not condition:
        failures.append(what)


def records_of(text):
    """Each record of the log as a dict, read by the lengths in bytes; a
    field that runs past its record is a fault."""
    data = text.encode() if isinstance(text, str) else text
    header = data.find(b"<EOH>")
    at = header + 5 if header >= 0 else 0
    records, fields = [], {}
    for match in iter(lambda: re.compile(rb"<([A-Za-z_]+)(?::(\d+))?[^>]*>").search(data, at), None):
        name, length = match.group(1).upper(), match.group(2)
        if length is None:
            if name == b"EOR":
                records.append(fields)
                fields = {}
            at = match.end()
            continue
        value = data[match.end():match.end() + int(length)]
        check(b"<EOR>" not in value.upper() or name == b"COMMENT", f"a field runs past its record: {value!r}")
        fields[name.decode()] = value.decode()
        at = match.end() + int(length)
    check(not fields, f"fields after the last <EOR>: {fields}")
    return records


def qso(call, minute, *extra, limit=None):
    at = f"2027-01-04T{minute // 60:02d}:{minute % 60:02d}Z"
    return run("qso", call, "--khz=14025", "--mode=CW", "--at=" + at, *extra, limit=limit)


def log_reads_whole(what):
    result = run("log", "log.adi")
    check(result.returncode == 0 and "refused" not in result.stdout + result.stderr,
          f"{what}: the log reads back with a fault: {result.stderr.strip()}")


check(run("station", "K1ABC", "FN31pr").returncode == 0, "the station written")

# Two copies at once, each many QSOs: none lost, none interleaved.
answered = {}


def writer(letter):
    for i in range(40):
        call = f"K{letter}{i:03d}"
        result = qso(call, i)
        answered[call] = result.returncode == 0 and result.stdout.startswith("Logged " + call)


threads = [threading.Thread(target=writer, args=(letter,)) for letter in "AB"]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
records = records_of(open(log, "rb").read())
calls = [record["CALL"] for record in records]
check(all(answered.values()) and len(answered) == 80, "every QSO of the two copies answered Logged")
check(sorted(calls) == sorted(answered), f"two copies at once: {len(calls)} records of 80")
check(all(record.get("BAND") == "20m" and record.get("MODE") == "CW" for record in records), "every record whole")
log_reads_whole("two copies at once")

# Killed at any moment, two copies at a time: every QSO answered Logged is
# there, whole.
rng = random.Random(57)
logged = set(calls)
for round_ in range(40):
    processes = []
    for copy in range(2):
        call = f"W{copy}{round_:03d}"
        at = f"2027-01-05T{round_ // 60:02d}:{round_ % 60:02d}Z"
        processes.append((call, subprocess.Popen([program, "qso", call, "--khz=7025", "--mode=CW", "--at=" + at],
                                                 cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                                 text=True)))
    time.sleep(rng.uniform(0, 0.015))
    for call, process in processes:
        process.send_signal(signal.SIGKILL)
    for call, process in processes:
        out, _ = process.communicate()
        if out.startswith("Logged " + call):
            logged.add(call)
records = records_of(open(log, "rb").read())
present = {record["CALL"] for record in records}
check(logged <= present, f"killed copies: answered Logged but not in the log: {sorted(logged - present)}")
print(f"killed: {len(logged - set(calls))} of 80 answered Logged, {len(present - set(calls))} in the log")
log_reads_whole("killed while appending")

# A disk that fills up partway through the record: nothing of it stays.
before = open(log, "rb").read()
result = qso("VK6AA", 600, limit=len(before) + 40)
check(result.returncode == 1 and "the QSO was NOT logged" in result.stderr and "is as it was" in result.stderr,
      f"a full disk is a clear failure: {result.returncode} {result.stderr.strip()}")
check(open(log, "rb").read() == before, "a full disk: the log as it was")

# The log held locked by another program: reported after a few seconds,
# nothing written.
with open(log, "rb") as held:
    fcntl.flock(held, fcntl.LOCK_EX)
    started = time.monotonic()
    result = qso("VK6AB", 601)
    waited = time.monotonic() - started
check(result.returncode == 1 and "held locked by another program" in result.stderr,
      f"a lock held: {result.returncode} {result.stderr.strip()}")
check(4 <= waited < 30, f"a lock held: given up after {waited:.1f} s")
check(open(log, "rb").read() == before, "a lock held: the log as it was")

# A file that is no log is never appended to.
letter = os.path.join(folder, "letter.txt")
open(letter, "w").write("Dear John,\nno log here.\n")
result = qso("VK6AC", 602, "--log=letter.txt")
check(result.returncode == 1 and "is not an ADIF log" in result.stderr, f"no log: {result.stderr.strip()}")
check(open(letter).read() == "Dear John,\nno log here.\n", "no log: not a byte changed")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
