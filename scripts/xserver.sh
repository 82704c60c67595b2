#!/usr/bin/env bash
# A private X server for the front-end tests: Xvfb on a free display, with the openbox window
# manager or none (a kiosk station has none).
#
#   xserver.sh start DIR WIDTHxHEIGHT [openbox|none]
#   xserver.sh stop DIR
#
# start returns once the server takes connections (and the window manager runs). DIR then
# holds "display" (the display number), "wm", the processes' ids and their logs; stop ends
# those processes and removes "display".
set -euo pipefail

usage() { echo "usage: $0 start DIR WIDTHxHEIGHT [openbox|none] | stop DIR" >&2; exit 2; }
[ $# -ge 2 ] || usage
cmd=$1
dir=$2

stop_pid() {
  local file=$1 pid
  [ -s "$file" ] || return 0
  pid=$(cat "$file")
  rm -f "$file"
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

case $cmd in
stop)
  stop_pid "$dir/openbox.pid"
  stop_pid "$dir/xvfb.pid"
  rm -f "$dir/display"
  ;;
start)
  [ $# -ge 3 ] || usage
  size=$3
  wm=${4:-openbox}
  case $size in *x*) ;; *) usage ;; esac
  case $wm in openbox|none) ;; *) usage ;; esac
  # A server left from an earlier run of the same folder goes first.
  "$0" stop "$dir"
  mkdir -p "$dir"
  rm -f "$dir/display" "$dir/display.new"
  echo "$wm" > "$dir/wm"

  # -displayfd: the server takes the first free display number and writes it there once it
  # takes connections. setsid: the server outlives this script (and the test that runs it).
  setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$dir/display.new" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo $! > "$dir/xvfb.pid"
  for _ in $(seq 200); do
    [ -s "$dir/display.new" ] && break
    if ! kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null; then
      echo "Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; exit 1
    fi
    sleep 0.1
  done
  if [ ! -s "$dir/display.new" ]; then
    echo "Xvfb took no connections within 20 s" >&2; "$0" stop "$dir"; exit 1
  fi
  display=$(tr -dc '0-9' < "$dir/display.new")
  export DISPLAY=":$display"

  if [ "$wm" = openbox ]; then
    # Its own settings folder: openbox's defaults, whatever the user's are.
    mkdir -p "$dir/config"
    XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/config" \
      setsid openbox </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! > "$dir/openbox.pid"
    # The window manager runs once it names its check window on the root window.
    for _ in $(seq 200); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
      if ! kill -0 "$(cat "$dir/openbox.pid")" 2>/dev/null; then
        echo "openbox did not start:" >&2; cat "$dir/openbox.log" >&2; "$0" stop "$dir"; exit 1
      fi
      sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "openbox did not come up within 20 s" >&2; "$0" stop "$dir"; exit 1
    fi
  fi
  mv "$dir/display.new" "$dir/display"
  echo "X server $DISPLAY (${size}, window manager: $wm)"
  ;;
*) usage ;;
esac
