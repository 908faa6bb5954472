#!/bin/sh
# Runs the given test program on a private X server (Xvfb) with a window manager (openbox) that
# frames and places the windows as a desktop does. Exits 77 (skipped) when either is missing.
# Usage: under_window_manager.sh PROGRAM [ARGS...]
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }

home=$(mktemp -d)
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT INT TERM
mkdir -m 700 "$home/run"
mkdir -p "$home/config" "$home/data" "$home/home"
export XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export HOME="$home/home"

# The server names a free display itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
server=$!
tries=0
until [ -s "$home/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start"; cat "$home/xvfb.log"; exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$home/display")"
export DISPLAY
openbox --sm-disable >"$home/openbox.log" 2>&1 &
wm=$!
# The manager has taken the screen when it names itself on the root window; without xprop, a
# moment is given instead.
if command -v xprop >/dev/null 2>&1; then
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && { echo "openbox did not start"; cat "$home/openbox.log"; exit 1; }
    sleep 0.1
  done
else
  sleep 1
fi
QT_QPA_PLATFORM=xcb "$@"
