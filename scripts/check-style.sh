#!/usr/bin/env bash
# House rules kept by machine: every C++ file as .clang-format lays it out, and includes that
# point one way only (calendar/, table/ and session/ know nothing of Qt, the windows, the
# programs or the Qt-side services; lifecycle/ knows nothing of the windows, and outside its qt/
# nothing of Qt; platform/ knows nothing of the layers above it). Exits 1 on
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
# forbidden_outside FOLDER INNER PATTERN: as forbidden, for the files of FOLDER outside INNER.
forbidden_outside() {
    local folder=$1 inner=$2 pattern=$3 hits
    hits=$(git ls-files "$folder" | grep -E '\.(cpp|h)$' | grep -v "^$inner" |
           xargs -r grep -nE "^#include [<\"]($pattern)" || true)
    if [[ -n "$hits" ]]; then
        echo "$folder (outside $inner) includes what it must not ($pattern):"
        sed 's/^/  /' <<<"$hits"
        failed=1
    fi
}
qt_side='platform/qt/|platform/desktop/|lifecycle/qt/'
forbidden calendar/ "Q|ui/|app/|cli/|$qt_side|lifecycle/|table/|session/"
forbidden table/ "Q|ui/|app/|cli/|$qt_side|lifecycle/|session/"
forbidden session/ "Q|ui/|app/|cli/|$qt_side|lifecycle/"
# lifecycle/ sits between the windows and the session: its own files without Qt, its Qt side
# (lifecycle/qt/) with it; neither knows the windows or the programs.
forbidden lifecycle/ 'ui/|app/|cli/'
forbidden_outside lifecycle/ lifecycle/qt/ "Q|$qt_side"
# platform/ below calendar/ and table/. Its Qt-free folders (files, text, locale, time, program)
# use neither Qt nor the Qt-side folders; desktop/ and qt/ may use Qt (desktop/dbus/ sd-bus),
# never the layers above.
for dir in platform/files platform/text platform/locale platform/time platform/program; do
    forbidden "$dir" "Q|ui/|app/|cli/|lifecycle/|calendar/|table/|session/|$qt_side"
done
for dir in platform/desktop platform/qt; do
    forbidden "$dir" 'ui/|app/|cli/|lifecycle/|calendar/|table/|session/'
done
# Every platform file sits in one of those folders.
loose=$(git ls-files 'platform/*' | grep -vE '^platform/(files|text|locale|time|program|desktop|qt)/' || true)
if [[ -n "$loose" ]]; then
    echo "platform/ files outside its folders:"
    sed 's/^/  /' <<<"$loose"
    failed=1
fi

[[ $failed -eq 0 ]] && echo "style: every file formatted, includes point one way"
exit $failed
