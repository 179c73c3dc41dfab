#!/usr/bin/env bash
# Builds everything in build/ and runs every test (the desktop tier included); then the same tests
# but the desktop tier and the install and package checks, built with AddressSanitizer +
# UndefinedBehaviorSanitizer (build-asan/), the house-style check
# (formatting, include direction) and a short run of every fuzz target (build-fuzz/). A summary
# closes the output; the exit status is 1 if any part failed.
# LUMIVO_FUZZ_SECONDS sets the time of each fuzz target (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0

# The ctest summary line of the last run ("100% tests passed, 0 tests failed out of N"), or what
# ended the run before ctest could give one.
summary_of() {
    grep -E '^[0-9]+% tests passed' "$log" | tail -1 || echo "build or configuration failed"
}

echo "== tests (build/)"
cmake --workflow --preset default 2>&1 | tee "$log" || failed=1
tests_summary=$(summary_of)
# The compiler runs with -Wall -Wextra -Wshadow; a warning in our code fails the run.
warnings=$(grep -c ': warning: ' "$log" || true)
[[ $warnings -eq 0 ]] || failed=1

echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
cmake --workflow --preset asan 2>&1 | tee "$log" || failed=1
asan_summary=$(summary_of)

echo "== house style (scripts/check-style.sh)"
style_summary="formatted, includes point one way"
scripts/check-style.sh || { failed=1; style_summary="FAILED (see above)"; }

echo "== fuzz smoke run (build-fuzz/)"
scripts/fuzz.sh --time "${LUMIVO_FUZZ_SECONDS:-5}" 2>&1 | tee "$log" || failed=1
fuzz_summary=$(grep -cE ': [0-9]+ runs, no failure$' "$log" || true)
fuzz_targets=$(ls fuzz/*_fuzz.cpp | wc -l)

echo
echo "== summary"
echo "tests:              $tests_summary"
echo "compiler warnings:  $warnings"
echo "tests (ASan/UBSan): $asan_summary"
echo "style:              $style_summary"
echo "fuzz smoke:         $fuzz_summary of $fuzz_targets targets ran without failure"
exit $failed
