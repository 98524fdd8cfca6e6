#!/usr/bin/env bash
# startup.sh GAME_DIR PROBE_LIB [RUNS [PLAY_SECONDS]] -- the start-up benchmark of the real game
# under Xvfb with Mesa's software renderer. Each run passes the intros with a Space and ends
# with Escape once the first game frame is shown; a last run plays on for PLAY_SECONDS (60)
# before its peak resident memory is read. Prints a table; never fails on a figure.
set -u
game_dir=$1
probe=$2
runs=${3:-5}
play_seconds=${4:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/tiltball-bench.XXXXXX")
xvfb=
game=

cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "startup bench: $tool is not installed"; exit 0; }
done

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")

# The time of an event in the trace, in microseconds ("" until it happens).
at() {
  awk -v e="$1" -v d="$2" '$1 == e && $2 == d { print $3; exit }' "$work/trace" 2>/dev/null
}

# Waits (at most 60 s) for an event in the trace.
await() {
  local end=$((SECONDS + 60))
  while [ -z "$(at "$1" "$2")" ]; do
    [ "$SECONDS" -lt "$end" ] && kill -0 "$game" 2>/dev/null || return 1
    sleep 0.02
  done
}

# One run: start, Space at the first intro, wait for the first game frame; with an argument,
# play on that many seconds and read the peak resident memory. Leaves the figures in globals.
run() {
  : >"$work/trace"
  (cd "$work" && exec env TILTBALL_BENCH_TRACE="$work/trace" LD_PRELOAD="$probe" \
    LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe "$game_dir/tiltball" >/dev/null 2>&1) &
  game=$!
  await frame 1 || { echo "startup bench: no intro frame"; return 1; }
  xdotool key space
  await frame 2 || { echo "startup bench: no game frame"; return 1; }
  to_frame=$((($(at frame 2) - $(at context 2)) / 1000))
  opening=$((($(at context 2) - $(at window 2)) / 1000))
  first_intro=$(($(at frame 1) / 1000))
  if [ $# -gt 0 ]; then
    sleep "$1"
    peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
  fi
  xdotool key Escape
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  game=
}

# median min max of the numbers given.
stats() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%8d %8d %8d", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

frames=()
openings=()
intros=()
for _ in $(seq "$runs"); do
  run || exit 0
  frames+=("$to_frame")
  openings+=("$opening")
  intros+=("$first_intro")
done
run "$play_seconds" || exit 0

echo "Start-up of the real game under Xvfb and llvmpipe ($runs runs; memory over ${play_seconds} s of play)"
printf '%-58s %8s %8s %8s\n' "figure" "median" "min" "max"
printf '%-58s %s\n' "play display open -> first game frame shown (ms)" "$(stats "${frames[@]}")"
printf '%-58s %s\n' "play display: window asked for -> OpenGL context (ms)" "$(stats "${openings[@]}")"
printf '%-58s %s\n' "process start -> first intro frame shown (ms)" "$(stats "${intros[@]}")"
printf '%-58s %8d\n' "peak resident memory after ${play_seconds} s of play (MB)" "$((peak_kb / 1024))"
