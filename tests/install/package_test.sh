#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks its file list, its
# control fields (the library dependencies computed from the binaries and the named ones) and
# that lintian reports no error or warning.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
app_id=io.github.lumivo.Lumivo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
    ./usr/bin/lumivo ./usr/bin/lumivo-days
    ./usr/share/applications/$app_id.desktop
    ./usr/share/metainfo/$app_id.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/lumivo.svg
    ./usr/share/lumivo/lumivo.html
    ./usr/share/man/man1/lumivo.1.gz
    ./usr/share/man/man1/lumivo-days.1.gz
    ./usr/share/bash-completion/completions/lumivo-days
    ./usr/share/doc/lumivo/copyright
    ./usr/share/doc/lumivo/changelog.gz
)
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$files" || fail "package lacks $file"
done

grep -qE '^\./usr/lib/([^/]+/)?lumivo/lumivo-icu-locale\.so$' <<<"$files" ||
    fail "package lacks the ICU locale module"

[[ $(dpkg-deb -f "$deb" Package) == lumivo ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libicu72 fonts-ipafont-gothic qt6-translations-l10n; do
    grep -qE "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
# Every ELF file of the package (the programs and the ICU locale module) carries the hardening
# of a Debian build: PIE, stack protector, fortified functions, read-only relocations bound at
# start (relro, bindnow). Control-flow protection is not asked for: Debian 12 builds without it
# (its C library's start files carry no such mark, so no program here can have it).
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
elves=0
while IFS= read -r -d '' file; do
    cmp -s -n 4 "$file" <(printf '\177ELF') || continue
    elves=$((elves + 1))
    # The module is built fortified too, but copies only through memcpy and memmove with sizes
    # known at run time, which have no checked form: the checker would find nothing to see.
    skip=()
    [[ $file != *.so ]] || skip=(--nofortify)
    hardening-check --nocfprotection "${skip[@]}" "$file" >"$work/hardening.log" 2>&1 ||
        { cat "$work/hardening.log" >&2; fail "hardening-check ${file#"$work/tree"}"; }
done < <(find "$work/tree" -type f -print0)
[[ $elves -eq 3 ]] || fail "expected three ELF files (two programs, one module), found $elves"
# Debian's package checker finds no error and no warning. Overrides would live in the package
# (usr/share/lintian/overrides/lumivo), each with its reason; none is needed today.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { grep -v 'running with root privileges' "$work/lintian.log" >&2; fail "lintian"; }
if grep -E '^[EW]: ' "$work/lintian.log" >&2; then
    fail "lintian reports errors or warnings"
fi
echo "package: ok ($deb)"
