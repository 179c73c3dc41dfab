#!/usr/bin/env bash
# House rules kept by machine: every C++ file as .clang-format lays it out, and includes that
# point one way only (calendar/, table/ and session/ know nothing of Qt, the windows, the
# programs or the Qt-side services; platform/ knows nothing of the layers above it). Exits 1 on
# any breach.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

unformatted=$(clang-format --dry-run "${sources[@]}" 2>&1 |
              grep -oE '^[^ :]+\.(cpp|h):[0-9]+:[0-9]+: warning' | cut -d: -f1 | sort -u)
if [[ -n "$unformatted" ]]; then
    echo "not formatted as .clang-format says (run clang-format -i):"
    sed 's/^/  /' <<<"$unformatted"
    failed=1
fi

# forbidden FOLDER PATTERN: no file under FOLDER may include what PATTERN matches.
forbidden() {
    local folder=$1 pattern=$2 hits
    hits=$(git ls-files "$folder" | grep -E '\.(cpp|h)$' |
           xargs -r grep -nE "^#include [<\"]($pattern)" || true)
    if [[ -n "$hits" ]]; then
        echo "$folder includes what it must not ($pattern):"
        sed 's/^/  /' <<<"$hits"
        failed=1
    fi
}
forbidden calendar/ 'Q|ui/|app/|cli/|platform/qt/|platform/dbus/|table/'
forbidden table/ 'Q|ui/|app/|cli/|platform/qt/|platform/dbus/'
forbidden session/ 'Q|ui/|app/|cli/|platform/qt/|platform/dbus/'
# platform/ below calendar/ and table/; its qt/ and dbus/ corners may use Qt or sd-bus.
for dir in platform/*.cpp platform/*.h platform/generate platform/icu_reference \
           platform/icu_module; do
    forbidden "$dir" 'Q|ui/|app/|cli/|calendar/|table/|platform/qt/'
done

[[ $failed -eq 0 ]] && echo "style: every file formatted, includes point one way"
exit $failed
