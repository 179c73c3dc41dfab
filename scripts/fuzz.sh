#!/usr/bin/env bash
# Builds the libFuzzer targets (build preset "fuzz": the targets of the sanitizer tree
# build-asan/, clang with AddressSanitizer + UndefinedBehaviorSanitizer) and runs them one after
# the other, each for a time or a number of runs, starting from the seeds in
# fuzz/corpus/<target>/. Two targets run at a time (each fuzzer is one process on one core).
#
# Usage: scripts/fuzz.sh [--time SECONDS | --runs N] [--jobs J] [TARGET...]
#   SECONDS defaults to 10; a bare number is taken as SECONDS. J targets run at a time (default
#   2). TARGET is a name such as date_parse_fuzz (or date_parse); all targets when none is given.
# Inputs found along the way go to build-asan/corpus/<target>/ (the seeds stay as they are);
# an input that breaks a property or crashes is kept in build-asan/artifacts/ and the script
# exits with 1.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=10)
jobs=2
targets=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --time) limit=(-max_total_time="$2"); shift 2 ;;
        --runs) limit=(-runs="$2"); shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *[!0-9]*) targets+=("${1%_fuzz}_fuzz"); shift ;;
        *) limit=(-max_total_time="$1"); shift ;;
    esac
done

cmake --preset asan >/dev/null
cmake --build --preset fuzz

if [[ ${#targets[@]} -eq 0 ]]; then
    for source in fuzz/*_fuzz.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

mkdir -p build-asan/artifacts
rm -f build-asan/artifacts/*.status

# fuzz_target TARGET: runs one target from its seeds and the inputs found before; its output
# goes to build-asan/artifacts/TARGET.log, its exit status to TARGET.status.
fuzz_target() {
    local target=$1 name=${1%_fuzz} status=0
    local corpus=build-asan/corpus/$name log=build-asan/artifacts/$1.log
    local seeds=()
    mkdir -p "$corpus"
    [[ -d fuzz/corpus/$name ]] && seeds=(fuzz/corpus/"$name")
    build-asan/fuzz/"$target" "${limit[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix=build-asan/artifacts/"$target"- "$corpus" "${seeds[@]}" \
        >"$log" 2>&1 || status=$?
    echo "$status" >build-asan/artifacts/"$target".status
}

for target in "${targets[@]}"; do
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do
        wait -n || true
    done
    echo "== $target ${limit[*]}"
    fuzz_target "$target" &
done
wait

failed=()
summary=()
for target in "${targets[@]}"; do
    log=build-asan/artifacts/$target.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [[ $(cat build-asan/artifacts/"$target".status 2>/dev/null) != 0 ]]; then
        echo "== $target failed:"
        grep -E 'property violated|ERROR|SUMMARY|Test unit written' "$log" || tail -20 "$log"
        failed+=("$target")
        summary+=("$target: FAILED after ${runs:-?} runs (log: $log)")
    else
        summary+=("$target: ${runs:-?} runs, no failure")
    fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing failed: ${failed[*]}"
    exit 1
fi
