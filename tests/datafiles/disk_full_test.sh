#!/usr/bin/env bash
# The real program on a disk that fails: strace makes a system call fail
# (every pwrite with ENOSPC, as a full disk does: the data files are written
# with pwrite, the screen with write; or fsync, or rename, with EIO). A city
# that can't be stored leaves the table byte for byte as it was (a DOS
# end-of-file mark included), a station that can't be written leaves the old
# station file whole and no temporary file behind, and the program says so
# and ends with status 1, never reporting a save.
#
#   disk_full_test.sh PROGRAM      (exit 77: no strace, or no ptrace here)
set -euo pipefail
program=$1
command -v strace > /dev/null || { echo "strace is not installed"; exit 77; }
strace -f -o /dev/null true 2> /dev/null || { echo "strace can't trace here"; exit 77; }
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# LeakSanitizer, in a sanitizer build, checks for leaks by tracing the program
# itself, which it cannot do under strace: leaks are checked by the other tests.
failing() {
    local call=$1 error=$2
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -o /dev/null -e trace="$call" -e inject="$call":error="$error" "$program"
}

# expect CALL ERROR FILE BEFORE ANSWERS MESSAGE [AFTER]
expect() {
    local call=$1 error=$2 file=$3 before=$4 answers=$5 message=$6 after=${7-$4}
    rm -rf "$top/work" && mkdir "$top/work" && cd "$top/work"
    printf '%s' "$before" > "$file"
    local status=0
    printf '%s' "$answers" | failing "$call" "$error" > screen.txt 2> errors.txt || status=$?
    [ "$status" -eq 1 ] || { echo "$call failing: status $status"; cat errors.txt; exit 1; }
    tr "\n" " " < errors.txt | sed "s/ beamheading: / /g" | grep -qF "$message" || { echo "$call failing: wrong message"; cat errors.txt; exit 1; }
    cmp -s "$file" <(printf "%s" "$after") || { echo "$call failing: $file is not as expected:"; cat -A "$file"; exit 1; }
    [ "$(ls)" = "$(printf '%s\nerrors.txt\nscreen.txt' "$file")" ] || { echo "$call failing: files left:"; ls; exit 1; }
}

city=$'\n1\n3\nQuito\nEcuador\n-0.22\n78.5\n0\nEND\n99\n'
station=$'\n9\nNEW\nA\nB\nC\nD\nE\n40,0\n90,0\n99\n'
lima='"Lima","Peru",-12.05,77.03'
old=$'"OLD","a","b","c","d","e",1,2\r\n'

# No final line end: the append adds one first.
expect pwrite64 ENOSPC Location.dat "$lima" "$city" \
    "No space left on device; the city was NOT stored, Location.dat is as it was"
# A DOS mark comes off with the first city. When nothing can be written, not
# even the mark back, the message says so (the memory tests cover the mark
# put back); when only the fsync fails, the mark is back.
expect pwrite64 ENOSPC Location.dat "$lima"$'\r\n\x1a' "$city" \
    "Location.dat holds every city it held, but its DOS end-of-file mark (1A hex) is gone" "$lima"$'\r\n'
expect fsync EIO Location.dat "$lima"$'\r\n\x1a' "$city" "the city was NOT stored"
expect fsync EIO Location.dat "$lima" "$city" "the city was NOT stored"
for call in pwrite64 fsync rename,renameat,renameat2; do
    expect "$call" ENOSPC Station.dat "$old" "$station" "Station.dat was NOT written and is as it was"
done
echo "a failing disk loses nothing and is reported"
