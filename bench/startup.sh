#!/usr/bin/env bash
# Start-up cost of the whole program on the offscreen platform, against two yardsticks: the same
# kind of window with one line of Japanese text in the design font (bench/japanese_label_window)
# and an empty window (bench/minimal_window); and lumivo-days against `date +%F`.
# `lumivo x.txt` loads a table named on the command line, creates every window and, the file
# not being a ".csv" file, ends at the first turn of the event loop, as both yardsticks do.
# Each round runs every command once in a shuffled order (under LANG=ja_JP.UTF-8 and
# C.UTF-8); the ratios are medians of the per-round ratios. Exits 1 when a goal is missed.
#
# Usage: bench/startup.sh [--quick] [build folder, default build]
#   default: 101 rounds and one callgrind run per command, about 2 minutes on two cores;
#   --quick: 21 rounds, no callgrind, about 10 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=(--rounds 101 --callgrind)
if [ "${1:-}" = "--quick" ]; then
    rounds=(--rounds 21 --warmup 3)
    shift
fi
build=${1:-build}
scripts/install-deps.sh bench
cmake --build "$build" --target lumivo lumivo-days minimal_window japanese_label_window \
    run_measured >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
# A small table in code page 932 (the header row and two persons).
printf '\x96\xbc\x91\x4f,\x93\xc7\x82\xdd,\x92\x61\x90\xb6\x93\xfa,\x90\xaf\x8d\xc0\r\nA,a,1990/5/22,\r\nB,b,2001/2/3,\r\n' >"$work/x.txt"

# Its own runtime folder, which names the single instance, so a running instance does not
# interfere. A session's runtime folder is a tmpfs (/run/user/UID), as this one.
runtime=$work
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    runtime=$(mktemp -d -p /dev/shm)
    trap 'rm -rf "$work" "$runtime"' EXIT
fi
chmod 700 "$runtime"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$runtime"
# LANG alone names the locale: each command sets its own.
unset LANGUAGE LC_ALL LC_CTYPE LC_TIME LC_NUMERIC LC_COLLATE LC_MONETARY LC_MESSAGES

echo "$(fc-list | wc -l) fonts installed; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
python3 bench/startup_rounds.py "${rounds[@]}" --programs "$(realpath "$build/bench/run_measured")" \
    "$(realpath "$build/lumivo")" \
    "$(realpath "$build/bench/japanese_label_window")" "$(realpath "$build/bench/minimal_window")" \
    "$(realpath "$build/lumivo-days")" "$work/x.txt" || status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
