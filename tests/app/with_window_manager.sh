#!/usr/bin/env bash
# Runs a command on the current X display with a window manager (openbox) managing it.
#   with_window_manager.sh <command> [arguments...]
set -u
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
