#!/usr/bin/env bash
# Runs one golden session: the real program in a fresh folder holding the
# case's starting files (start/), fed the case's answers, its screen, its
# standard error, its exit status and its files compared byte for byte with
# the case's expected ones (screen.txt, errors.txt, status, end/; no
# errors.txt means none, no status means 0). A stand-in lp on the PATH
# writes each print job to printed.txt in the folder, which end/ may hold.
# With "valgrind" as the third argument the program runs under valgrind, and
# any error or leak fails the session.
#
#   run_session.sh PROGRAM CASE_FOLDER [valgrind]
set -euo pipefail
program=$1
case_folder=$(cd "$2" && pwd)
mode=${3:-plain}
# A print job goes to the stand-in lp only with the default printer command.
if [ -f "$case_folder/end/printed.txt" ] && [ "${BEAMHEADING_PRINTER_COMMAND-lp -s}" != "lp -s" ]; then
    echo "this build prints through \"$BEAMHEADING_PRINTER_COMMAND\", not lp"
    exit 77
fi
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
work=$top/work
mkdir -p "$work" "$top/bin"
if [ -d "$case_folder/start" ]; then cp -a "$case_folder/start/." "$work/"; fi
printf '#!/bin/sh\ncat >> printed.txt\n' > "$top/bin/lp"
chmod +x "$top/bin/lp"
expected_status=0
[ -f "$case_folder/status" ] && expected_status=$(cat "$case_folder/status")

run=("$program")
if [ "$mode" = valgrind ]; then
    command -v valgrind > /dev/null || { echo "valgrind is not installed"; exit 77; }
    run=(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect
         --log-file="$top/valgrind.log" "$program")
fi
status=0
(cd "$work" && PATH="$top/bin:$PATH" "${run[@]}" < "$case_folder/answers.txt" > "$top/screen.out" 2> "$top/errors.out") ||
    status=$?
failed=0
if [ "$status" -ne "$expected_status" ]; then
    echo "the program ended with status $status, not $expected_status"
    cat "$top/errors.out" "$top/valgrind.log" 2>/dev/null || true
    failed=1
fi
if ! cmp -s "$top/screen.out" "$case_folder/screen.txt"; then
    echo "the screen differs from screen.txt:"
    diff <(tr '\f' '~' < "$case_folder/screen.txt") <(tr '\f' '~' < "$top/screen.out") | head -40 || true
    failed=1
fi
expected_errors=/dev/null
[ -f "$case_folder/errors.txt" ] && expected_errors=$case_folder/errors.txt
if ! cmp -s "$top/errors.out" "$expected_errors"; then
    echo "standard error differs from errors.txt:"
    diff "$expected_errors" "$top/errors.out" | head -20 || true
    failed=1
fi
for expected in "$case_folder"/end/*; do
    [ -e "$expected" ] || continue
    name=$(basename "$expected")
    if ! cmp -s "$expected" "$work/$name"; then
        echo "$name differs from end/$name:"
        diff "$expected" "$work/$name" | head -20 || true
        failed=1
    fi
done
exit $failed
