#!/usr/bin/env bash
# Runs one golden session: the real program in a fresh folder holding the
# case's starting files (start/), fed the case's answers, its screen and
# files compared byte for byte with the case's expected ones (screen.txt,
# end/). With "valgrind" as the third argument the program runs under
# valgrind, and any error or leak fails the session.
#
#   run_session.sh PROGRAM CASE_FOLDER [valgrind]
set -euo pipefail
program=$1
case_folder=$(cd "$2" && pwd)
mode=${3:-plain}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$case_folder/start" ]; then cp -a "$case_folder/start/." "$work/"; fi

run=("$program")
if [ "$mode" = valgrind ]; then
    command -v valgrind > /dev/null || { echo "valgrind is not installed"; exit 77; }
    run=(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect
         --log-file="$work/valgrind.log" "$program")
fi
status=0
(cd "$work" && "${run[@]}" < "$case_folder/answers.txt" > screen.out 2> errors.out) || status=$?
if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status"
    cat "$work/errors.out" "$work/valgrind.log" 2>/dev/null || true
    exit 1
fi
failed=0
if ! cmp -s "$work/screen.out" "$case_folder/screen.txt"; then
    echo "the screen differs from screen.txt:"
    diff <(tr '\f' '~' < "$case_folder/screen.txt") <(tr '\f' '~' < "$work/screen.out") | head -40 || true
    failed=1
fi
for expected in "$case_folder"/end/*; do
    name=$(basename "$expected")
    if ! cmp -s "$expected" "$work/$name"; then
        echo "$name differs from end/$name:"
        diff "$expected" "$work/$name" | head -20 || true
        failed=1
    fi
done
exit $failed
