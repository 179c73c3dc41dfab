#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and checks it as a desktop would: every file in
# its place, the application entry and the AppStream metadata valid, the program answering
# --version and --help without a display, and starting from a read-only prefix.
# Usage: install_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
app_id=io.github.lumivo.Lumivo

work=$(mktemp -d)
mounted=
cleanup() {
    [[ -z $mounted ]] || umount -l "$mounted" || true
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

expected=(
    bin/lumivo bin/lumivo-days
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/scalable/apps/lumivo.svg
    share/icons/hicolor/48x48/apps/lumivo.png
    share/lumivo/lumivo.html
    share/man/man1/lumivo.1.gz
    share/man/man1/lumivo-days.1.gz
    share/bash-completion/completions/lumivo-days
    share/doc/lumivo/copyright
    share/doc/lumivo/changelog.gz
)
for file in "${expected[@]}"; do
    [[ -f $prefix/$file ]] || fail "missing $file"
done
[[ -x $prefix/bin/lumivo && -x $prefix/bin/lumivo-days ]] || fail "programs not executable"
grep -q 'MIT' "$prefix/share/doc/lumivo/copyright" || fail "licence is not MIT"

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
for line in 'Name=ルミボ' 'Icon=lumivo' 'Exec=lumivo %f' 'Categories=Utility;'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done

# .csv files: the entry beside a spreadsheet program's, in one applications folder as a package
# puts them. Its id sorts after ours (as libreoffice-calc does), so the order of the names
# decides nothing. The spreadsheet keeps the double click (xdg-mime's and GLib's default) and
# Lumivo is among the programs offered; alone, Lumivo is GLib's default.
# The system's MIME database (which names text/csv's older names) without its applications.
apps=$work/share/applications
mkdir -p "$apps" "$work/bin" "$work/mime-db"
ln -s /usr/share/mime "$work/mime-db/mime"
cp "$desktop" "$apps/"
printf '#!/bin/sh\n' >"$work/bin/sheet"
chmod +x "$work/bin/sheet"
mime() {
    env -i PATH="$prefix/bin:$work/bin:/usr/bin:/bin" HOME="$work/mime-home" \
        XDG_CONFIG_HOME="$work/mime-home/config" XDG_CONFIG_DIRS="$work/none" \
        XDG_DATA_HOME="$work/mime-home/data" XDG_DATA_DIRS="$work/share:$work/mime-db" "$@"
}
update-desktop-database "$apps"
[[ $(mime gio mime text/csv | head -1) == *"io.github.lumivo.Lumivo.desktop"* ]] ||
    fail "alone, Lumivo does not open .csv files: $(mime gio mime text/csv)"
printf '[Desktop Entry]\nType=Application\nName=Sheet\nExec=sheet %%f\nMimeType=text/csv;\n' \
    >"$apps/libreoffice-calc.desktop"
update-desktop-database "$apps"
default=$(mime xdg-mime query default text/csv)
[[ $default == libreoffice-calc.desktop ]] || fail "xdg-mime opens .csv files with '$default'"
handlers=$(mime gio mime text/csv)
[[ $(head -1 <<<"$handlers") == *"libreoffice-calc.desktop"* ]] ||
    fail "GLib opens .csv files with another program: $handlers"
grep -qxP '\tio\.github\.lumivo\.Lumivo\.desktop' <<<"$handlers" ||
    fail "Lumivo is not offered for .csv files: $handlers"
grep -q '<project_license>MIT</project_license>' "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "metainfo names no MIT licence"

# Both programs load ICU's locale module from the library folder of the prefix they were built
# for, named by its absolute path. Installed elsewhere, as here, they find none (they never look
# in a folder seen from their own, which a copy under /tmp would share with every user): a
# locale outside their tables counts as no locale.
compgen -G "$prefix/lib*/lumivo/lumivo-icu-locale.so" >/dev/null ||
    compgen -G "$prefix/lib/*/lumivo/lumivo-icu-locale.so" >/dev/null ||
    fail "missing lib/lumivo/lumivo-icu-locale.so"
show_in_de() {
    env -u LC_ALL -u LC_TIME LANG=de_DE.UTF-8 "$@" show 1990/5/22 --on 2004/10/18
}
out=$(show_in_de "$prefix/bin/lumivo-days") || fail "lumivo-days show in de_DE failed"
[[ $out == *"今日で 5,264日め"* ]] || fail "lumivo-days installed elsewhere read a module: $out"
# At the prefix it was built for (the tree mounted there in a private mount namespace, as root)
# lumivo-days finds its module, so the same locale gets ICU's separators.
built_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [[ $(id -u) -eq 0 && -d $built_prefix ]] && unshare --mount true 2>/dev/null; then
    out=$(unshare --mount sh -c 'mount --bind "$1" "$2" && shift 2 && "$@"' sh \
          "$prefix" "$built_prefix" env -u LC_ALL -u LC_TIME LANG=de_DE.UTF-8 \
          "$built_prefix/bin/lumivo-days" show 1990/5/22 --on 2004/10/18 2>&1) ||
        fail "lumivo-days at its own prefix failed: $out"
    [[ $out == *"今日で 5.264日め"* ]] || fail "lumivo-days at its prefix did not read ICU's data: $out"
else
    echo "note: no private mount namespace here; the module at the built prefix is not checked"
fi

# --version and --help need no display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/lumivo" --version) ||
    fail "lumivo --version failed"
[[ $out == "lumivo $version" ]] || fail "lumivo --version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/lumivo" --help) ||
    fail "lumivo --help failed"
[[ $out == "Usage: lumivo [TABLE.csv]"* ]] || fail "lumivo --help printed '$out'"

# Started from a read-only prefix (a read-only bind mount as root, whom permission bits do not
# stop), the program runs its whole start-up and ends without an error box (which would wait
# for a click) and without writing into the prefix. A non-".csv" argument ends it at once.
if [[ $(id -u) -eq 0 ]]; then
    if mount --bind "$prefix" "$prefix" 2>/dev/null; then
        mounted=$prefix
        mount -o remount,bind,ro "$prefix" || fail "read-only remount"
    else
        echo "note: no bind mount here; the read-only start is skipped"
    fi
else
    chmod -R a-w "$prefix"
fi
if [[ -n $mounted || $(id -u) -ne 0 ]]; then
    touch "$prefix/bin/probe" 2>/dev/null && fail "the prefix is still writable"
    mkdir -m 700 "$work/home"
    # A table in code page 932: the header row and one person.
    printf 'Name,Reading,Birthday,Sign\r\nA,a,1990/5/22,\r\n' >"$work/start.txt"
    start() {
        (cd "$work" && HOME=$work/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR=$work/home \
            QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL= timeout 60 "$prefix/bin/lumivo" "$@")
    }
    start "$work/start.txt" || fail "the installed program did not start and end"
    # Qt's own options are table files too: this one is loaded and, being no ".csv" file, ends
    # the program (taken as Qt's option, it would leave the program running until the timeout).
    cp "$work/start.txt" "$work/-reverse"
    start -reverse || fail "an argument was taken as an option of Qt's"
fi
echo "install tree: ok"
