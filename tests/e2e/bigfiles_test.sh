#!/usr/bin/env bash
# bigfiles_test.sh -- big pictures and sounds, and the ways out around them: TERM while a
# 4096 x 4096 ending picture loads and shows, at several moments, ends the game with 128 + the
# signal every time (the GL driver still at work on the picture as the display closes); TERM
# while SDL decodes a big BMP or TGA ends it within a second; and music that cannot have its
# memory (an address-space limit) is a load that fails, with one line naming the file, whether the
# load runs on a thread of its own or, where none can be made, on the main thread. No run leaves a
# process.
source "$E2E_LIB"
need_game
start_x

# A folder of the game with a level of 16 columns, driven to its end with the Right arrow.
short_game() {
  local dir=$1
  cp -r "$GAME_DIR" "$dir"
  "$PROBE" flatmap "$dir/maps/1/map1.map" 16 12 1 || fail "cannot write the map"
}

# term_at_ending DIR DELAY: plays the short level of DIR to its end; TERM DELAY seconds after the
# ending picture's load has taken 48 MB must end the game with 143 within a second.
term_at_ending() {
  local dir=$1 delay=$2
  spawn_game "$dir"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
  key key space
  wait_screen 60 play_on_screen || fail "the play display never showed"
  key keydown Right
  grown 48000
  key keyup Right
  sleep "$delay"
  signal_ends TERM 143 "$WITHIN_MS" "TERM ${delay} s into a big ending ($(basename "$dir"))"
}

short_game "$WORK/png"
"$PROBE" picture png "$WORK/png/Graphics/ending.png" 4096 4096 || fail "cannot write the picture"
for delay in 0 0.15 0.3 0.6 1; do
  term_at_ending "$WORK/png" "$delay"
  echo "ok: TERM $delay s into a 4096 x 4096 PNG ending ($TOOK ms)"
done

# SDL decodes BMP and TGA pictures in one call that takes no signal.
short_game "$WORK/tga"
"$PROBE" picture tga "$WORK/tga/Graphics/ending.png" 4096 4096 || fail "cannot write the picture"
term_at_ending "$WORK/tga" 0.1
echo "ok: TERM while a 4096 x 4096 TGA ending decodes ($TOOK ms)"

cp -r "$GAME_DIR" "$WORK/bmp"
"$PROBE" picture bmp "$WORK/bmp/Graphics/intro.png" 16384 1024 || fail "cannot write the picture"
spawn_game "$WORK/bmp"
grown 100000
signal_ends TERM 143 "$WITHIN_MS" "TERM while a 16384 x 1024 BMP intro decodes"
echo "ok: TERM while a 16384 x 1024 BMP intro decodes ($TOOK ms)"

# Music of 30 minutes in stereo (318 MB of samples) under an address-space limit that leaves it
# less than that: 150 MB more than the game's peak by its first intro, measured on a run of its own
# with the same threads.
cp -r "$GAME_DIR" "$WORK/long"
"$PROBE" silentwav "$WORK/long/SFX/music.ogg" 2 44100 1800 || fail "cannot write the WAV"
chmod -R a+rX "$WORK"
no_memory() {
  local what=$1 peak
  shift
  spawn_game "$WORK/long" "" tiltball "$@"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "$what: the first intro never showed"
  peak=$(awk '/^VmPeak:/ { print $2 }' "/proc/$GAME_PID/status")
  signal_ends TERM 143 "$WITHIN_MS" "$what: its first intro"
  spawn_game "$WORK/long" "" tiltball "$@" prlimit --as=$(((peak + 150 * 1024) * 1024)) --
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "$what: the first intro never showed"
  key key space
  ended 255 "$what"
  [ "$(cat "$WORK/err")" = "SFX/music.ogg: out of memory" ] ||
    fail "$what: standard error is not the one line naming the music: $(cat "$WORK/err")"
  echo "ok: $what"
}
no_memory "music without the memory it needs"
if [ "$(id -u)" = 0 ]; then
  nobody_reaches "$WORK/long/tiltball" "$WORK/long/SFX/music.ogg"
  no_memory "music without the memory it needs, where no thread can be made" \
    "${AS_NOBODY[@]}" prlimit --nproc=1: --
else
  echo "skipped: no threads (only root can become nobody)"
fi
echo "PASS"
