#!/usr/bin/env bash
# House rules kept by machine: every C++ file as .clang-format lays it out, and includes that
# point one way only (calendar/, table/ and session/ know nothing of Qt, the windows, the
# programs or the Qt-side services; lifecycle/ knows nothing of the windows, and outside its qt/
# nothing of Qt; platform/ knows nothing of the layers above it, and each of its folders nothing
# of the folders above it). Exits 1 on any breach.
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
# platform/ below calendar/ and table/, its folders in layers from the bottom up: each includes
# only the folders before it in this list. Those before qt/ use no Qt; desktop/dbus/ is sd-bus.
platform_layers=(text time program files machine locale qt desktop)
for ((i = 0; i < ${#platform_layers[@]}; i++)); do
    dir=${platform_layers[i]} above=""
    for upper in "${platform_layers[@]:i+1}"; do
        above+="platform/$upper/|"
    done
    [[ $dir == qt || $dir == desktop ]] || above+="Q|"
    forbidden "platform/$dir" "${above}ui/|app/|cli/|lifecycle/|calendar/|table/|session/"
done
# Every platform file sits in one of those folders.
loose=$(git ls-files 'platform/*' | grep -vE "^platform/($(IFS='|'; echo "${platform_layers[*]}"))/" || true)
if [[ -n "$loose" ]]; then
    echo "platform/ files outside its folders:"
    sed 's/^/  /' <<<"$loose"
    failed=1
fi

[[ $failed -eq 0 ]] && echo "style: every file formatted, includes point one way"
exit $failed
