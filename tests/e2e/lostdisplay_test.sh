#!/usr/bin/env bash
# lostdisplay_test.sh -- an X server that refuses a request ends the game with one line and
# status 255; an X server that goes away, at any point of the first display's opening, during an
# intro, during play, in the middle of the longest load or in the editor, ends it within a second
# with one line naming the display and status 255, never by a signal or silently. No run leaves a
# process.
source "$E2E_LIB"
need_game
EDITOR=${E2E_EDITOR:?the test-only editor executable}
start_x

# An X server that refuses a request (GLX made indirect, which Xvfb refuses): one line naming
# the display and the request, status 255, rather than Xlib's lines and status 1.
LIBGL_ALWAYS_INDIRECT=1 spawn_game "$GAME_DIR"
ended 255 "an X protocol error"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qE "^X error on display $DISPLAY: .+ in .+" "$WORK/err" ||
  fail "an X protocol error: standard error is not one line naming the display: $(cat "$WORK/err")"
echo "ok: an X protocol error: $(cat "$WORK/err")"

# The X server killed under the game: one line naming the display on standard error, status 255,
# within a second, and no process left. Each row has a server of its own.
lost_display() {
  local what=$1
  local display=$DISPLAY
  send KILL "$XVFB_PID"
  ends_within 255 "$WITHIN_MS" "$what"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF "display $display" "$WORK/err" ||
    fail "$what: standard error is not one line naming the display $display: $(cat "$WORK/err")"
  echo "ok: $what ($TOOK ms)"
}

stop "$XVFB_PID"
start_x
spawn_game "$GAME_DIR"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
lost_display "X server killed during the first intro"

start_x
spawn_game "$GAME_DIR"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
key key space
wait_screen 60 play_on_screen || fail "the play display never showed"
key keydown Up
sleep 1
lost_display "X server killed during play"

# In the middle of the longest load, from a slow disk (about a minute for the music): the main
# thread only waits for the loads, and still sees the display go.
SLOW_DISK=$(shared "${SLOW_DISK:?the slow disk library}") || exit 1
copy_game
"$PROBE" silentwav "$WORK/game/SFX/music.ogg" 2 44100 $((25 * 60)) || fail "cannot write the WAV"
start_x
spawn_game "$WORK/game" "" tiltball \
  env LD_PRELOAD="$SLOW_DISK" SLOW_READ_FILE=/music.ogg SLOW_READ_MS=40
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
GROWN_FROM=$(resident)
key key space
grown 20000
lost_display "X server killed during the longest load"

# The editor, on the game's start-up.
cp -r "$GAME_DIR" "$WORK/editor"
cp "$EDITOR" "$WORK/editor/"
start_x
spawn_game "$WORK/editor" "" "$(basename "$EDITOR")"
wait_screen 60 shows "$GAME_DIR/Graphics/intro2.png" || fail "the editor's second intro never showed"
key key space
wait_screen 60 text_at 320 60 255 255 255 "Save: [0]" || fail "the editor never showed"
lost_display "X server killed in the editor"

# The X server killed at a set write of the game to it, at points spread over the first display's
# opening (the connection's setup, SDL's video, the GL driver's requests, the window), whatever
# the machine's speed: one line naming the display, and 255.
LOSE_X=$(shared "${LOSE_X:?the library that loses the X server}") || exit 1
for at in 1 2 3 5 8 12 17 23 30 38 47 57 68 76 82 86 90 94 98 104; do
  start_x
  display=$DISPLAY
  spawn_game "$GAME_DIR" "" tiltball env LD_PRELOAD="$LOSE_X" LOSE_X_PID="$XVFB_PID" LOSE_X_AT=$at
  ended 255 "the X server lost at write $at"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qE "X display $display( |$)" "$WORK/err" ||
    fail "the X server lost at write $at: not one line naming the display: $(cat "$WORK/err")"
done
echo "ok: the X server lost at 20 points of the first display's opening"
echo "PASS"
