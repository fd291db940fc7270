#!/usr/bin/env bash
# The real program on a disk that is full: strace makes every pwrite (the
# data files are written with pwrite; the screen with write) fail with
# ENOSPC. A city that can't be stored leaves the table byte for byte as it
# was, a station that can't be written leaves the old station file whole,
# and the program says so and ends with status 1, never reporting a save.
#
#   disk_full_test.sh PROGRAM      (exit 77: no strace, or no ptrace here)
set -euo pipefail
program=$1
command -v strace > /dev/null || { echo "strace is not installed"; exit 77; }
strace -f -o /dev/null true 2> /dev/null || { echo "strace can't trace here"; exit 77; }
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
mkdir "$top/work"
cd "$top/work"

table=$'"Lima","Peru",-12.05,77.03' # no final line end: the append adds one first
printf '%s' "$table" | tee Location.dat > ../table.before
station=$'"OLD","a","b","c","d","e",1,2\r\n'
printf '%s' "$station" | tee Station.dat > ../station.before

# LeakSanitizer, in a sanitizer build, checks for leaks by tracing the program
# itself, which it cannot do under strace: leaks are checked by the other tests.
full() {
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -o /dev/null -e trace=pwrite64 -e inject=pwrite64:error=ENOSPC "$program"
}

status=0
printf '\n1\n3\nQuito\nEcuador\n-0.22\n78.5\n0\nEND\n99\n' | full > screen.txt 2> errors.txt || status=$?
[ "$status" -eq 1 ] || { echo "adding a city on a full disk ended with status $status"; exit 1; }
grep -q "No space left on device; the city was NOT stored, the table is as it was" errors.txt ||
    { cat errors.txt; exit 1; }
cmp -s Location.dat ../table.before || { echo "the table changed:"; cat -A Location.dat; exit 1; }

status=0
printf '\n9\nNEW\nA\nB\nC\nD\nE\n40,0\n90,0\n99\n' | full > screen.txt 2> errors.txt || status=$?
[ "$status" -eq 1 ] || { echo "writing the station on a full disk ended with status $status"; exit 1; }
grep -q "Station.dat was NOT written and is as it was" errors.txt || { cat errors.txt; exit 1; }
cmp -s Station.dat ../station.before || { echo "the station file changed:"; cat -A Station.dat; exit 1; }
[ "$(ls)" = "$(printf 'Location.dat\nStation.dat\nerrors.txt\nscreen.txt')" ] || { echo "files left behind:"; ls; exit 1; }
echo "a full disk loses nothing and is reported"
