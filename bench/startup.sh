#!/usr/bin/env bash
# Start-up cost of the whole program against the same kind of window with one line of Japanese
# text in the design font (bench/japanese_label_window) and an empty window
# (bench/minimal_window), and of lumivo-days against `date +%F`. Two rows: to the end of the first
# turn of the event loop on the offscreen platform, and to the first frame on a private Xvfb.
# Goals are taken on CPU time (user + system, from wait4), under LANG=ja_JP.UTF-8 and C.UTF-8;
# wall time is shown beside it. bench/startup_rounds.py says how the rounds run.
#
# Exit status: 0 every goal met, 1 a goal missed, 2 not judged because the load average was
# above 0.5 per core before or after the rounds (the figures are printed all the same).
#
# Usage: bench/startup.sh [--quick] [build folder, default build]
#   default: 101 rounds and one callgrind run per offscreen command, about 3 minutes on an idle
#   machine with two cores; --quick: 21 rounds, no callgrind, about 40 seconds there.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=(--rounds 101 --callgrind)
if [ "${1:-}" = "--quick" ]; then
    rounds=(--rounds 21 --warmup 3)
    shift
fi
build=${1:-build}
scripts/install-deps.sh bench
# The first-frame runner is built only where the DAMAGE library was found at configure time.
if ! grep -q '^XCB_DAMAGE_FOUND:INTERNAL=1' "$build/CMakeCache.txt"; then
    cmake "$build" >/dev/null
fi
cmake --build "$build" --target lumivo lumivo-days minimal_window japanese_label_window \
    run_measured run_to_first_frame >/dev/null

# LANG alone names the locale: each command gets its own, in an environment of its own.
status=0
python3 bench/startup_rounds.py "${rounds[@]}" --programs \
    "$(realpath "$build/bench/run_measured")" "$(realpath "$build/bench/run_to_first_frame")" \
    "$(realpath "$build/lumivo")" "$(realpath "$build/bench/japanese_label_window")" \
    "$(realpath "$build/bench/minimal_window")" "$(realpath "$build/lumivo-days")" || status=$?
exit $status
