#!/usr/bin/env bash
# The README's run command, `bash scripts/run.sh`, run twice in this checkout on two cores
# under a private X server: the time from the command to the window shown (the program's
# "window shown" line) for the second run, with nothing changed, beside the 2 s target. The
# first run sets up, configures and builds what is missing; its time is printed too.
#
#   bash bench/bench_RunCommand.sh [runs]    (second runs to take the median of; default 3)
#
# CORES picks the cores (default "0,1"). The program is ended once its window is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
cores="${CORES:-0,1}"
runs="${1:-3}"
target=2.0

work="$(mktemp -d)"
xvfb=""
made_ini=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  [ -n "$made_ini" ] && rm -f "$made_ini"
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of our own, on a display number it picks itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# The single-instance lock lives in TMPDIR: a program started elsewhere must not take our run.
export TMPDIR="$work"

# Nothing leaves the machine: the services point at a closed local port, unless the output
# folder already has its own settings (then they are left as they are).
ini=build/bin/system/service.ini
if [ ! -e "$ini" ]; then
  mkdir -p build/bin/system
  printf '[Service]\ncloudBaseUrl=http://127.0.0.1:9\nanalyticsCollectUrl=http://127.0.0.1:9/c\n' >"$ini"
  made_ini="$ini"
fi

# Seconds from the command to the window shown; the program is ended right after.
run_once() {
  local fifo="$work/out" start line pid shown=""
  rm -f "$fifo"
  mkfifo "$fifo"
  start=$EPOCHREALTIME
  taskset -c "$cores" bash scripts/run.sh >"$fifo" 2>&1 &
  pid=$!
  while IFS= read -r line; do
    if [[ -z "$shown" && "$line" == *"window shown"* ]]; then
      shown=$EPOCHREALTIME
      kill "$pid" 2>/dev/null || true
    fi
    printf '%s\n' "$line" >>"$work/run.log"
  done <"$fifo"
  wait "$pid" 2>/dev/null || true
  if [ -z "$shown" ]; then
    echo "the window was not shown; the run said:" >&2
    tail -n 20 "$work/run.log" >&2
    return 1
  fi
  awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.2f\n", b - a }'
}

first=$(run_once)
seconds=()
for _ in $(seq "$runs"); do
  seconds+=("$(run_once)")
done
median=$(printf '%s\n' "${seconds[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
printf 'run command, first run:  %6.2f s to the window (cores %s)\n' "$first" "$cores"
printf 'run command, second run: %6.2f s to the window, median of %d (%s)   target %.1f s%s\n' \
  "$median" "$runs" "${seconds[*]}" "$target" \
  "$(awk -v m="$median" -v t="$target" 'BEGIN { if (m > t) print "  (missed)" }')"
