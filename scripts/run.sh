#!/usr/bin/env bash
# Builds the program in build/ and starts it. Without a display it runs on a virtual X display
# instead, saves a screenshot to screenshots/lumivo.png after a few seconds and stops the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset default
cmake --build --preset default

# The program takes its date texts from LC_ALL, else LC_TIME, else LANG; with none of them
# naming a locale it starts in Japanese.
locale_name=${LC_ALL:-${LC_TIME:-${LANG:-}}}
case "${locale_name%%.*}" in
    "" | C | POSIX)
        unset LC_ALL LC_TIME
        export LANG=ja_JP.UTF-8
        ;;
esac

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/lumivo "$@"
fi

# A display number nobody uses.
display=99
while [[ -e /tmp/.X${display}-lock || -e /tmp/.X11-unix/X${display} ]]; do
    display=$((display + 1))
done

Xvfb ":${display}" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
program_pid=
stop() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X${display} ]] && break
    sleep 0.1
done
export DISPLAY=":${display}"

build/lumivo "$@" &
program_pid=$!
sleep 3

mkdir -p screenshots
shot=screenshots/lumivo.png
if command -v import >/dev/null; then
    import -window root "$shot"
else
    xwd -root -silent | convert xwd:- "png:$shot"
fi
echo "Screenshot of the program on the virtual display :${display}: $(pwd)/${shot}"
