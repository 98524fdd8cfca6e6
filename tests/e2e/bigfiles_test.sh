#!/usr/bin/env bash
# bigfiles_test.sh -- big pictures and sounds, and the ways out around them: TERM while a
# 4096 x 4096 ending picture loads and shows, at several moments, ends the game with 128 + the
# signal every time (the GL driver still at work on the picture as the display closes); TERM
# while a picture's load is made to last a minute (its read from a slow disk, or SDL's one call
# that decodes a BMP or a TGA) ends it within the bound all the same; and music that cannot have
# its memory (an address-space limit) is a load that fails, with one line naming the file,
# whether the load runs on a thread of its own or, where none can be made, on the main thread. No
# run leaves a process.
source "$E2E_LIB"
need_game
SLOW_DISK=$(shared "${SLOW_DISK:?the slow disk library}") || exit 1
SLOW_DECODE=$(shared "${SLOW_DECODE:?the slow decode library}") || exit 1
start_x

# A folder of the game with a level of 16 columns, driven to its end with the Right arrow.
short_game() {
  local dir=$1
  cp -r "$GAME_DIR" "$dir"
  "$PROBE" flatmap "$dir/maps/1/map1.map" 16 12 1 || fail "cannot write the map"
}

# to_ending DIR [COMMAND...]: starts the game of DIR (run by COMMAND) and holds Right through
# its short level, until the ending picture's load is under way (load_begun).
to_ending() {
  local dir=$1
  shift
  spawn_game "$dir" "" tiltball "$@"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
  key key space
  wait_screen 60 play_on_screen || fail "the play display never showed"
  key keydown Right
  load_begun
  key keyup Right
}

# TERM 0 to 1 s after the ending picture's load has taken 48 MB: the game ends with 143 each
# time, whether the picture is still decoding or the GL driver is drawing it. Nothing here is
# slow on purpose, so only the status is checked.
short_game "$WORK/png"
"$PROBE" picture png "$WORK/png/Graphics/ending.png" 4096 4096 || fail "cannot write the picture"
load_begun() { grown 48000; }
for delay in 0 0.15 0.3 0.6 1; do
  to_ending "$WORK/png"
  sleep "$delay"
  send TERM "$GAME_PID"
  ended 143 "TERM $delay s into a big ending"
  echo "ok: TERM $delay s into a 4096 x 4096 PNG ending ($((ENDED_AT - SENT_AT)) ms)"
done

# The ending read from a slow disk, a minute a read: TERM once its read has begun ends the game
# within the bound; a game that waited for the load would take the minute.
reading_ending() {
  local fd
  for fd in "/proc/$GAME_PID/fd/"*; do
    [[ "$(readlink "$fd" 2>/dev/null)" == */Graphics/ending.png ]] && return 0
  done
  return 1
}
load_begun() { game_until 60 "the ending's read never began" reading_ending; }
to_ending "$WORK/png" env LD_PRELOAD="$SLOW_DISK" SLOW_READ_FILE=/Graphics/ending.png \
  SLOW_READ_MS=60000
sleep 0.2
signal_ends TERM 143 "$WITHIN_MS" "TERM while the ending is read from a slow disk"
echo "ok: TERM while a 4096 x 4096 PNG ending is read from a slow disk ($TOOK ms)"

# SDL decodes BMP and TGA pictures in one call that takes no signal: made to last a minute more,
# it holds up no way out.
sdl_decoding() {
  game_until 60 "SDL never began to decode ($1)" grep -qsx "$1" "$WORK/calls"
}
short_game "$WORK/tga"
"$PROBE" picture tga "$WORK/tga/Graphics/ending.png" 4096 4096 || fail "cannot write the picture"
rm -f "$WORK/calls"
load_begun() { sdl_decoding IMG_LoadTGA_RW; }
to_ending "$WORK/tga" env LD_PRELOAD="$SLOW_DECODE" SLOW_DECODE_MS=60000 SDL_CALLS="$WORK/calls"
sleep 0.2
signal_ends TERM 143 "$WITHIN_MS" "TERM while a 4096 x 4096 TGA ending decodes"
echo "ok: TERM while a 4096 x 4096 TGA ending decodes ($TOOK ms)"

cp -r "$GAME_DIR" "$WORK/bmp"
"$PROBE" picture bmp "$WORK/bmp/Graphics/intro.png" 16384 1024 || fail "cannot write the picture"
rm -f "$WORK/calls"
spawn_game "$WORK/bmp" "" tiltball env LD_PRELOAD="$SLOW_DECODE" SLOW_DECODE_MS=60000 \
  SDL_CALLS="$WORK/calls"
sdl_decoding SDL_LoadBMP_RW
sleep 0.2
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
