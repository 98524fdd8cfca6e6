#!/usr/bin/env bash
# startup.sh GAME_DIR PROBE_LIB BARE [RUNS [PLAY_SECONDS]] -- the start-up benchmark of the real
# game under Xvfb with Mesa's software renderer, beside BARE, a bare SDL2 program that opens the
# same kind of full-screen OpenGL display and presents one cleared frame. Each game run passes
# the intros with a Space and ends with Escape once the first game frame is shown; a last run
# plays on for PLAY_SECONDS (60) before its peak resident memory is read. Each program runs RUNS
# (15) times, in turn, so that the medians hold still on a machine whose load changes. Prints a
# table with the load average before and after; never fails on a figure.
set -u
game_dir=$1
probe=$2
bare=$3
runs=${4:-15}
play_seconds=${5:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/tiltball-bench.XXXXXX")
xvfb=
game=

cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The preload's copy in the work folder: LD_PRELOAD splits its list at spaces.
cp "$probe" "$work/startup_probe.so" && probe=$work/startup_probe.so

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "startup bench: $tool is not installed"; exit 0; }
done

# No reset when the last client leaves: a reset drops a connection still being set up.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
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
    sleep 0.01
  done
}

# Starts a program with the probe, its trace in $work/trace.
start() {
  : >"$work/trace"
  (cd "$work" && exec env TILTBALL_BENCH_TRACE="$work/trace" LD_PRELOAD="$probe" \
    LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe "$@" >/dev/null 2>&1) &
  game=$!
}

stop() {
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  game=
}

# One run of the game: Space at the first intro, wait for the first game frame; with an argument,
# play on that many seconds and read the peak resident memory. Leaves the figures in globals.
run_game() {
  start "$game_dir/tiltball"
  await frame 1 || { echo "startup bench: no intro frame"; return 1; }
  xdotool key space
  await frame 2 || { echo "startup bench: no game frame"; return 1; }
  game_intro=$(($(at frame 1) / 1000))
  game_first=$((($(at frame 1) - $(at context 1)) / 1000))
  game_play=$((($(at frame 2) - $(at window 2)) / 1000))
  game_context=$((($(at context 2) - $(at window 2)) / 1000))
  if [ $# -gt 0 ]; then
    sleep "$1"
    peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game/status")
  fi
  xdotool key Escape
  stop
}

# One run of the bare program.
run_bare() {
  start "$bare"
  await frame 1 || { echo "startup bench: the bare program shows no frame"; return 1; }
  bare_start=$(($(at frame 1) / 1000))
  bare_first=$((($(at frame 1) - $(at context 1)) / 1000))
  bare_window=$((($(at frame 1) - $(at window 1)) / 1000))
  bare_context=$((($(at context 1) - $(at window 1)) / 1000))
  stop
}

# median min max of the numbers given.
stats() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%8d %8d %8d", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

load() {
  cut -d' ' -f1-3 /proc/loadavg
}

load_before=$(load)
intros=() firsts=() plays=() contexts=() starts=() bare_firsts=() windows=() bare_contexts=()
for _ in $(seq "$runs"); do
  run_game || exit 0
  intros+=("$game_intro") firsts+=("$game_first") plays+=("$game_play") contexts+=("$game_context")
  run_bare || exit 0
  starts+=("$bare_start") bare_firsts+=("$bare_first") windows+=("$bare_window")
  bare_contexts+=("$bare_context")
done
load_after=$(load)
run_game "$play_seconds" || exit 0

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

# The same ratios over each half of the runs: how far the medians hold still.
halves() {
  local -n game_figures=$1 bare_figures=$2
  local half=$((runs / 2))
  printf '%s %s' \
    "$(ratio "$(median "${game_figures[@]:0:half}")" "$(median "${bare_figures[@]:0:half}")")" \
    "$(ratio "$(median "${game_figures[@]:half}")" "$(median "${bare_figures[@]:half}")")"
}

echo "Start-up under Xvfb and llvmpipe, the game beside a bare SDL2 program ($runs runs each)"
printf '%-62s %8s %8s %8s\n' "figure (ms)" "median" "min" "max"
printf '%-62s %s\n' "game: process start -> first intro frame shown" "$(stats "${intros[@]}")"
printf '%-62s %s\n' "bare: process start -> first frame shown" "$(stats "${starts[@]}")"
printf '%-62s %s\n' "game: first display's OpenGL context -> first intro frame" \
  "$(stats "${firsts[@]}")"
printf '%-62s %s\n' "bare: OpenGL context -> first frame" "$(stats "${bare_firsts[@]}")"
printf '%-62s %s\n' "game: play display's window asked for -> first game frame" "$(stats "${plays[@]}")"
printf '%-62s %s\n' "bare: window asked for -> first frame" "$(stats "${windows[@]}")"
printf '%-62s %s\n' "game: play display's window asked for -> OpenGL context" "$(stats "${contexts[@]}")"
printf '%-62s %s\n' "bare: window asked for -> OpenGL context" "$(stats "${bare_contexts[@]}")"
printf '%-62s %8s\n' "ratio of medians, first intro frame / bare first frame (<= 1.1)" \
  "$(ratio "$(median "${intros[@]}")" "$(median "${starts[@]}")")"
printf '%-62s %8s\n' "ratio of medians, first game frame / bare first frame (<= 0.8)" \
  "$(ratio "$(median "${plays[@]}")" "$(median "${windows[@]}")")"
printf '%-62s %s\n' "  the same over the first and the second half of the runs" \
  "$(halves intros starts), $(halves plays windows)"
printf '%-62s %8d\n' "game: peak resident memory after ${play_seconds} s of play (MB)" \
  "$((peak_kb / 1024))"
echo "load average (1, 5, 15 min) before: $load_before; after: $load_after"
