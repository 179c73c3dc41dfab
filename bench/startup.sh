#!/usr/bin/env bash
# Start-up cost of the whole program against a minimal Qt Widgets window, both on the offscreen
# platform: median wall time (hyperfine) and peak resident memory.
# `lumivo x.txt` loads a table named on the command line, creates every window and, the file
# not being a ".csv" file, ends at the first turn of the event loop.
# Usage: bench/startup.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target lumivo minimal_window >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
# A small table in code page 932 (the header row and two persons).
printf '\x96\xbc\x91\x4f,\x93\xc7\x82\xdd,\x92\x61\x90\xb6\x93\xfa,\x90\xaf\x8d\xc0\r\nA,a,1990/5/22,\r\nB,b,2001/2/3,\r\n' >"$work/x.txt"
lumivo=$(realpath "$build/lumivo")
minimal=$(realpath "$build/bench/minimal_window")

# Its own runtime folder, so a running instance does not interfere. A session's runtime folder
# is a tmpfs (/run/user/UID); on a disk the lock file's sync would be timed instead.
runtime=$work
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    runtime=$(mktemp -d -p /dev/shm)
    trap 'rm -rf "$work" "$runtime"' EXIT
fi
chmod 700 "$runtime"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$runtime"
export LANG=${LANG:-ja_JP.UTF-8}

hyperfine -N --warmup 5 --runs 40 --export-json "$work/times.json" \
    -n lumivo "$lumivo $work/x.txt" -n minimal_window "$minimal" >/dev/null

python3 - "$work/times.json" "$lumivo" "$work/x.txt" "$minimal" <<'PY'
import json, os, statistics, subprocess, sys

times_file, lumivo, table, minimal = sys.argv[1:]
medians = {r["command"]: statistics.median(r["times"]) for r in json.load(open(times_file))["results"]}

def peak_kib(argv, runs=15):
    peaks = []
    for _ in range(runs):
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit(f"{argv[0]} ended with status {status}")
        peaks.append(usage.ru_maxrss)
    return statistics.median(peaks)

memory = {"lumivo": peak_kib([lumivo, table]), "minimal_window": peak_kib([minimal])}
time_ratio = medians["lumivo"] / medians["minimal_window"]
memory_ratio = memory["lumivo"] / memory["minimal_window"]
for name in ("lumivo", "minimal_window"):
    print(f"{name:15} median {medians[name] * 1000:6.1f} ms   peak RSS {memory[name] / 1024:6.1f} MiB")
print(f"wall time ratio {time_ratio:.2f} (goal <= 1.5): {'met' if time_ratio <= 1.5 else 'MISSED'}")
print(f"memory ratio    {memory_ratio:.2f} (goal <= 1.3): {'met' if memory_ratio <= 1.3 else 'MISSED'}")
PY
