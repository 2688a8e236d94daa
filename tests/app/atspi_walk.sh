#!/usr/bin/env bash
# Drives the window program through AT-SPI under Xvfb, on a private D-Bus session with the
# accessibility bus, in a home of its own:  atspi_walk.sh PROGRAM
set -u
program=$1
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
command -v xvfb-run >/dev/null && command -v dbus-run-session >/dev/null || { echo "SKIP: xvfb-run or dbus-run-session missing"; exit 77; }
work=$(mktemp -d)
trap 'cat "$work/xvfb.log" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/home/.cache" LANG=C.UTF-8 LC_ALL= LANGUAGE=
mkdir -p "$XDG_CONFIG_HOME/quorvane" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '[Options]\nEncryptionMethod=Quick\nWipeandDeleteOriginalFile=1\nAlwaysAskOptions=0\nAlwaysShowStats=0\n' \
  > "$XDG_CONFIG_HOME/quorvane/quorvane.ini"
# Long enough a wipe for several readings of each pass.
head -c 1536M /dev/zero > "$work/report.txt"
xvfb-run -a -n $((200 + RANDOM % 600)) -e "$work/xvfb.log" -s "-screen 0 1280x1024x24 -noreset" dbus-run-session -- \
  "$python" "$(dirname "$0")/atspi_walk.py" "$program" "$work/report.txt"
