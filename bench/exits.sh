#!/usr/bin/env bash
# exits.sh [RUNS [BUSY]] -- the ways-out benchmark of the real game under Xvfb with Mesa's
# software renderer: every way out the README names, RUNS (5) times each, the ways taken in turn
# run after run, each timed by e2e_probe's clock from the way out's start to the game's reap by
# its parent (the kernel's teardown included). BUSY (0) CPU-bound loops run beside it for the
# whole run. Prints the least, median and greatest time of each way out and the load average
# before and after; a way out that cannot be set up gets a note in its row. Never fails on a
# figure. It needs the environment the e2e tests get: TILTBALL_GAME_DIR, E2E_PROBE, E2E_LIB,
# E2E_EDITOR, SLOW_AUDIO and SLOW_DISK (build/bench/exits_bench passes them).
set -u
runs=${1:-5}
busy=${2:-0}
for var in TILTBALL_GAME_DIR E2E_PROBE E2E_LIB E2E_EDITOR SLOW_AUDIO SLOW_DISK; do
  [ -n "${!var:-}" ] || { echo "exits bench: $var is not set (run build/bench/exits_bench)"; exit 0; }
done
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/lib.sh
source "$E2E_LIB"

busy_pids=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  busy_pids=()
}
trap 'stop_busy; cleanup' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# lib.sh's fail ends the shell it runs in: its line, without the prefix, as a note.
note_of() {
  local line
  line=$(grep -m 1 '^FAIL: ' "$1" 2>/dev/null || head -n 1 "$1" 2>/dev/null)
  printf '%s\n' "${line#FAIL: }"
}
if ! (need_game) 2>"$WORK/note"; then
  echo "exits bench: $(note_of "$WORK/note")"
  exit 0
fi
EDITOR_EXE=$(basename "$E2E_EDITOR")

# The game folders the ways out need, made once: music of 25 minutes (a WAV under the Ogg's
# name, mostly a sparse file's hole), a level of 16 columns, a second intro that is no picture,
# and the test-only editor beside the game's files.
cp -r "$GAME_DIR" "$WORK/long"
"$PROBE" silentwav "$WORK/long/SFX/music.ogg" 2 44100 $((25 * 60)) || fail "cannot write the WAV"
cp -r "$GAME_DIR" "$WORK/short"
"$PROBE" flatmap "$WORK/short/maps/1/map1.map" 16 12 1 || fail "cannot write the map"
cp -r "$GAME_DIR" "$WORK/broken"
printf 'not a picture' >"$WORK/broken/Graphics/intro2.png"
cp -r "$GAME_DIR" "$WORK/editor"
cp "$E2E_EDITOR" "$WORK/editor/"
cp "$WORK/editor/maps/1/map1.map" "$WORK/editor.map"
SLOW_AUDIO=$(shared "$SLOW_AUDIO")
SLOW_DISK=$(shared "$SLOW_DISK")
mkfifo "$WORK/errpipe"
start_x 1024x768
SHARED_X=$XVFB_PID
start_mute "$WORK/pulse"

# One run's steps, shared by the ways out.
first_intro() {
  wait_screen 30 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
}
to_play() {
  first_intro
  key key space
  wait_screen 30 play_on_screen || fail "the play display never showed"
}
# The short level driven to its end with the Right arrow, up to its ending picture.
to_ending() {
  spawn_game "$WORK/short"
  to_play
  key keydown Right
  wait_screen 60 shows "$GAME_DIR/Graphics/ending.png" || fail "the ending never showed"
  key keyup Right
}
# The editor with a cell painted and 0 pressed: the save under way.
to_save() {
  wait_screen 30 shows "$GAME_DIR/Graphics/intro2.png" || fail "the editor's second intro never showed"
  key key space
  wait_screen 30 editor_on_screen "Mode:     [CTRL]  Auto" || fail "the editor never showed"
  click $((10 * 64 + 32)) $((4 * 64 + 32))
  key key 0
}
# took STATUS WHAT START: waits for the game's end with STATUS; the time from START to its reap.
took() {
  ended "$1" "$2"
  TOOK=$((ENDED_AT - $3))
}
# signal_took NAME STATUS WHAT: the signal sent to the game, the time from its sending to the reap.
signal_took() {
  send "$1" "$GAME_PID"
  took "$2" "$3" "$SENT_AT"
}
# key_took KEY STATUS WHAT: the key pressed, the time from just before it to the reap; the key is
# let go after.
key_took() {
  local start
  start=$("$PROBE" now)
  key keydown "$1"
  took "$2" "$3" "$start"
  key keyup "$1"
}

# The ways out, in the table's order: a name, its label and its run.
ways=()
declare -A label
way() {
  ways+=("$1")
  label[$1]=$2
}

way intro "TERM during the first intro"
run_intro() {
  spawn_game "$GAME_DIR"
  first_intro
  signal_took TERM 143 "TERM during the first intro"
}

way load "TERM in the longest load (25-min music, +20 MB)"
run_load() {
  spawn_game "$WORK/long"
  first_intro
  GROWN_FROM=$(resident)
  key key space
  grown 20000
  signal_took TERM 143 "TERM during the longest load"
}

way play "TERM during play"
run_play() {
  spawn_game "$GAME_DIR"
  to_play
  signal_took TERM 143 "TERM during play"
}

way ending "TERM during the ending picture"
run_ending() {
  to_ending
  signal_took TERM 143 "TERM during the ending picture"
}

way escape "Escape in play [key]"
run_escape() {
  spawn_game "$GAME_DIR"
  to_play
  key_took Escape 0 "Escape in play"
}

way space "Space at the ending picture [key]"
run_space() {
  to_ending
  key_took space 0 "Space at the ending picture"
}

way error "a faulty Graphics/intro2.png [error line]"
run_error() {
  rm -f "$WORK/errat"
  # The reader first: the game's standard error opens the pipe once it is there.
  "$PROBE" firstbyte "$WORK/errpipe" "$WORK/errat" "$WORK/err" &
  READER=$!
  ERR=$WORK/errpipe spawn_game "$WORK/broken"
  ended 255 "a faulty second intro"
  wait "$READER"
  READER=
  [ -s "$WORK/errat" ] || fail "a faulty second intro: no line on standard error"
  grep -q '^Graphics/intro2.png: ' "$WORK/err" ||
    fail "a faulty second intro: not its line: $(head -n 1 "$WORK/err")"
  TOOK=$((ENDED_AT - $(cat "$WORK/errat")))
}

way lost "the X server killed during play"
run_lost() {
  start_x 1024x768
  spawn_game "$GAME_DIR"
  to_play
  send KILL "$XVFB_PID"
  took 255 "the X server killed during play" "$SENT_AT"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}

way mute "Escape in play, a sound server that never answers"
run_mute() {
  spawn_game "$GAME_DIR" "" tiltball env SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$WORK/pulse"
  to_play
  key_took Escape 0 "Escape with a silent sound server"
}

way frozen "TERM during the first intro, the X server stopped"
run_frozen() {
  start_x 1024x768
  spawn_game "$GAME_DIR"
  first_intro
  kill -STOP "$XVFB_PID"
  sleep 0.5
  signal_took TERM 143 "TERM with the X server frozen"
  kill -CONT "$XVFB_PID"
}

way audio "TERM 0.5 s into a slow audio device opening"
run_audio() {
  spawn_game "$GAME_DIR" "" tiltball env LD_PRELOAD="$SLOW_AUDIO" SLOW_AUDIO_MS=60000
  # The device is asked for at the first intro's first frame.
  first_intro
  sleep 0.5
  signal_took TERM 143 "TERM while the audio device opens"
}

way save "TERM during a save's slow fsync (editor)"
run_save() {
  cp "$WORK/editor.map" "$WORK/editor/maps/1/map1.map"
  spawn_game "$WORK/editor" "" "$EDITOR_EXE" env LD_PRELOAD="$SLOW_DISK" SLOW_FSYNC_MS=60000
  to_save
  temporary_made() { [ -n "$(find "$WORK/editor/maps/1" -name '.map1.map.*')" ]; }
  game_until 30 "a slow save: 0 began no save" temporary_made
  # Well into its fsync.
  sleep 0.2
  signal_took TERM 143 "TERM during a slow save"
  [ -z "$(find "$WORK/editor/maps/1" -name '.map1.map.*')" ] ||
    fail "a slow save: the temporary file was left"
}

way inplace "allowed past the second: TERM in a save in place (2 s write)"
run_inplace() {
  [ "$(id -u)" = 0 ] || fail "skipped: only root can become nobody"
  local map=$WORK/inplace/maps/1/map1.map
  rm -rf "$WORK/inplace"
  cp -r "$WORK/editor" "$WORK/inplace"
  cp "$WORK/editor.map" "$map"
  # A folder nobody may not add to, a map nobody may write: the save rewrites it in place.
  chmod -R a+rX "$WORK"
  chmod 755 "$WORK/inplace/maps/1"
  chmod 666 "$map"
  nobody_reaches "$SLOW_DISK" "$WORK/inplace/$EDITOR_EXE" "$map"
  spawn_game "$WORK/inplace" "" "$EDITOR_EXE" \
    env LD_PRELOAD="$SLOW_DISK" SLOW_WRITE_MS=2000 "${AS_NOBODY[@]}"
  to_save
  # The file cut to nothing, then written whole after 2 s.
  map_emptied() { [ "$(stat -c %s "$map")" -eq 0 ]; }
  game_until 30 "a save in place: 0 began no save" map_emptied
  sleep 0.2
  signal_took TERM 143 "TERM during a save in place"
  [ "$(stat -c %s "$map")" -eq "$(stat -c %s "$WORK/editor.map")" ] ||
    fail "a save in place: the map was left cut short"
}

# What a run leaves is stopped as its subshell ends, however it ends: the game, the first byte's
# reader, a key held, its own X server (woken first, should it be stopped).
READER=
run_end() {
  stop "$GAME_PID"
  stop "$READER"
  if [ "$XVFB_PID" != "$SHARED_X" ]; then
    [ -z "$XVFB_PID" ] || kill -CONT "$XVFB_PID" 2>/dev/null
    stop "$XVFB_PID"
  else
    xdotool keyup Right keyup space keyup Escape 2>/dev/null
  fi
}

# measure WAY: one run of the way out in a subshell of its own, so that one that cannot be set up
# ends only itself; its time joins the way's figures, or its note is kept.
declare -A figures notes failed
measure() {
  local way=$1
  rm -f "$WORK/took"
  (
    trap run_end EXIT
    trap 'exit 1' INT TERM HUP
    "run_$way"
    echo "$TOOK" >"$WORK/took"
  ) 2>"$WORK/note"
  if [ -s "$WORK/took" ]; then
    figures[$way]="${figures[$way]:-} $(cat "$WORK/took")"
  else
    failed[$way]=$((${failed[$way]:-0} + 1))
    notes[$way]=$(note_of "$WORK/note")
  fi
}

load() {
  cut -d' ' -f1-3 /proc/loadavg
}

load_before=$(load)
for _ in $(seq "$busy"); do
  (while :; do :; done) >/dev/null 2>&1 &
  busy_pids+=($!)
done
started_at=$SECONDS
for _ in $(seq "$runs"); do
  for way in "${ways[@]}"; do measure "$way"; done
done
load_after=$(load)
stop_busy

# runs least median greatest of the numbers given.
stats() {
  printf '%s\n' "$@" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%5d %7d %7d %9d", NR, v[1], v[int((NR + 1) / 2)], v[NR] }'
}

echo "Ways out under Xvfb and llvmpipe, $runs runs each, beside $busy busy loops" \
  "($((SECONDS - started_at)) s)"
printf '%-62s %5s %7s %7s %9s\n' "way out (ms from its start to the reap)" runs least median greatest
for way in "${ways[@]}"; do
  line=$(printf '%-62s' "${label[$way]}")
  if [ -n "${figures[$way]:-}" ]; then
    read -ra times <<<"${figures[$way]}"
    line+=" $(stats "${times[@]}")"
    [ -z "${failed[$way]:-}" ] || line+="  (${failed[$way]} not taken: ${notes[$way]})"
  else
    line+=$(printf " %5d  %s" 0 "${notes[$way]:-not run}")
  fi
  printf '%s\n' "$line"
done
echo "start: a signal's sending by e2e_probe; [key] just before xdotool presses the key;"
echo "[error line] its first byte read from the game's standard error (a pipe)"
echo "load average (1, 5, 15 min) before: $load_before; after: $load_after"
