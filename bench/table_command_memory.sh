#!/usr/bin/env bash
# Peak memory of `lumivo-days table` on a table that is one huge line (100 MiB of name, no line
# break), from a file and from standard input, against the same command on a small table: the
# memory the huge line adds at the peak, divided by the line's size. The table keeps the line
# once; reading it holds the line and the row it fills, and the JSON is written as it is made,
# so the goal is at most twice the line, besides fixed buffers: 2 MiB for the table file
# reader's 1 MiB read buffer and the heap's own rounding. The peak is ru_maxrss from wait4 (build/bench/run_measured). Exits 1 when the goal
# is missed.
#
# Usage: bench/table_command_memory.sh [build folder, default build] [MiB, default 100]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mib=${2:-100}
cmake --build "$build" --target lumivo-days run_measured >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'A,a,1990/5/22,\r\n' >"$work/small.csv"
head -c "$((mib * 1024 * 1024))" /dev/zero | tr '\0' x >"$work/one_line.csv"

# The peak in KiB of one run (the second of the two numbers run_measured prints); standard
# input is passed on to the command.
peak_kib() {
    "$build/bench/run_measured" "$build/lumivo-days" table "$1" | cut -d' ' -f2
}

base=$(peak_kib "$work/small.csv")
from_file=$(peak_kib "$work/one_line.csv")
from_input=$(peak_kib - <"$work/one_line.csv")
python3 - "$base" "$mib" "$from_file" "$from_input" <<'PY'
import sys
base, mib, from_file, from_input = (int(a) for a in sys.argv[1:])
line_kib = mib * 1024
fixed_kib = 2 * 1024
status = 0
for name, peak in (("file", from_file), ("standard input", from_input)):
    added = peak - base
    ratio = added / line_kib
    ok = added <= 2 * line_kib + fixed_kib
    status |= not ok
    print(f"lumivo-days table, one line of {mib} MiB from {name}: peak {peak / 1024:.1f} MiB "
          f"(small table {base / 1024:.1f} MiB), added {added / 1024:.1f} MiB = {ratio:.3f} x "
          f"the line; goal <= 2 x the line + 2 MiB: {'met' if ok else 'MISSED'}")
sys.exit(status)
PY
