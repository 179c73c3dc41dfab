#!/usr/bin/env bash
# Builds everything in build/ and runs every test (the desktop tier included); then the same tests
# but the desktop tier and the install and package checks, built with clang's AddressSanitizer +
# UndefinedBehaviorSanitizer (build-asan/, which holds the fuzz targets too), the house-style
# check (formatting, include direction) and a short run of every fuzz target. ctest runs two tests
# at a time; the sanitizer tree is built while the tests of build/ run. A summary closes the
# output; the exit status is 1 if any part failed.
# LUMIVO_FUZZ_SECONDS sets the time of each fuzz target (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

log=$(mktemp)
tests_log=$(mktemp)
asan_build_log=$(mktemp)
failed=0

# summary_of LOG: the ctest summary line in LOG ("100% tests passed, 0 tests failed out of N"),
# or what ended the run before ctest could give one.
summary_of() {
    grep -E '^[0-9]+% tests passed' "$1" | tail -1 || echo "build or configuration failed"
}

# The CPU time (user + system) of each part: the build phases' wall time on idle cores is about
# their CPU time over the number of cores. `times` runs in this shell: a subshell has no children.
cpu_log=$(mktemp)
trap 'rm -f "$log" "$cpu_log" "$tests_log" "$asan_build_log"' EXIT
cpu_start=0
# part_cpu VARIABLE: sets VARIABLE to the CPU seconds of the children since the last call.
part_cpu() {
    local now
    times >"$cpu_log"
    now=$(tail -1 "$cpu_log" | sed 's/[ms]/ /g' | awk '{ printf "%.0f", $1 * 60 + $2 + $3 * 60 + $4 }')
    printf -v "$1" '%s s CPU' "$((now - cpu_start))"
    cpu_start=$now
}
part_cpu setup_cpu

echo "== build (build/)"
{ cmake --preset default && cmake --build --preset default; } 2>&1 | tee "$log" || failed=1
part_cpu build_cpu
# The compiler runs with -Wall -Wextra -Wshadow; a warning in our code fails the run.
warnings=$(grep -c ': warning: ' "$log" || true)
[[ $warnings -eq 0 ]] || failed=1

# The tests of build/ leave most of a processor free (the desktop tier waits on windows, one test
# at a time): the sanitizer tree builds beside them at the lowest priority, so that it takes only
# what the tests leave and they run as on an idle machine. Their output follows when both end.
echo "== tests (build/), and beside them the sanitizer build (build-asan/)"
ctest --preset default >"$tests_log" 2>&1 &
tests_pid=$!
{ cmake --preset asan && nice -n 19 cmake --build --preset asan; } >"$asan_build_log" 2>&1 &
asan_build_pid=$!
tests_status=0
wait "$tests_pid" || tests_status=$?
cat "$tests_log"
tests_summary=$(summary_of "$tests_log")
[[ $tests_status -eq 0 ]] || failed=1
asan_build_status=0
wait "$asan_build_pid" || asan_build_status=$?
echo "== sanitizer build (build-asan/)"
cat "$asan_build_log"
part_cpu tests_cpu

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
if [[ $asan_build_status -eq 0 ]]; then
    ctest --preset asan 2>&1 | tee "$log" || failed=1
    asan_summary=$(summary_of "$log")
else
    failed=1
    asan_summary="build failed (see above)"
fi
part_cpu asan_cpu

echo "== house style (scripts/check-style.sh)"
style_summary="formatted, includes point one way"
scripts/check-style.sh || { failed=1; style_summary="FAILED (see above)"; }
part_cpu style_cpu

echo "== fuzz smoke run (build-asan/)"
scripts/fuzz.sh --time "${LUMIVO_FUZZ_SECONDS:-5}" 2>&1 | tee "$log" || failed=1
fuzz_summary=$(grep -cE ': [0-9]+ runs, no failure$' "$log" || true)
fuzz_targets=$(ls fuzz/*_fuzz.cpp | wc -l)
part_cpu fuzz_cpu

echo
echo "== summary"
echo "build:              build/ ($build_cpu)"
echo "compiler warnings:  $warnings"
echo "tests:              $tests_summary (with the sanitizer build beside them: $tests_cpu)"
echo "tests (ASan/UBSan): $asan_summary ($asan_cpu)"
echo "style:              $style_summary ($style_cpu)"
echo "fuzz smoke:         $fuzz_summary of $fuzz_targets targets ran without failure ($fuzz_cpu)"
exit $failed
