#!/usr/bin/env bash
# signals_test.sh -- SIGINT, SIGTERM and SIGQUIT, during the intros, during play and in the
# middle of the longest load, end the game through its own handler with status 128 + the
# signal's number, rather than by the signal's default action; the first signal ends it within a
# second even where the game cannot take it at once (an X server frozen or one that never
# answers, an audio device slow to open), the window destroyed first where it can be; the signal
# twice, as `timeout` sends it, is one request; Escape and a faulty file end it within a second
# with a sound server that never answers; a faulty intro ends it with a standard error nobody
# reads. No run leaves a process.
source "$E2E_LIB"
need_game
start_x

# long_load [KB]: once the spawned game shows its first intro, passes it and waits until the game
# holds KB (default 150 MB) more than during the intros: the longest load is under way.
long_load() {
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
  GROWN_FROM=$(resident)
  key key space
  grown "${1:-150000}"
}

# signal: the signal's name and number, whether to pass the intros first.
check() {
  local name=$1 number=$2 in_play=$3
  spawn_game "$GAME_DIR"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
  if [ "$in_play" = yes ]; then
    key key space
    wait_screen 60 play_on_screen || fail "the play display never showed"
  fi
  kill -s "$name" "$GAME_PID"
  ended $((128 + number)) "$name"
  echo "ok: $name during $([ "$in_play" = yes ] && echo play || echo the intros)"
}

check INT 2 no
check TERM 15 yes
check INT 2 yes
check QUIT 3 yes

# The longest load: music of 25 minutes (a WAV under the Ogg's name, mostly a sparse file's
# hole), 265 MB to read and decode, from a slow disk that takes 40 ms a read (about a minute for
# the whole file). SIGTERM early in the load (the game holding 20 MB more than during the intros)
# ends it mid-load, as at any other load step: a game that waited for the load would take the
# minute.
SLOW_DISK=$(shared "${SLOW_DISK:?the slow disk library}") || exit 1
copy_game
"$PROBE" silentwav "$WORK/game/SFX/music.ogg" 2 44100 $((25 * 60)) || fail "cannot write the WAV"
spawn_game "$WORK/game" "" tiltball \
  env LD_PRELOAD="$SLOW_DISK" SLOW_READ_FILE=/music.ogg SLOW_READ_MS=40
long_load 20000
signal_ends TERM 143 "$WITHIN_MS" "TERM during the longest load"
[ ! -s "$WORK/err" ] || fail "TERM during the longest load: standard error is not empty"
echo "ok: TERM during the longest load ($TOOK ms)"

# A standard error that is a full pipe nobody reads, and a faulty first intro, reported as soon as
# the first display is up: the way out holds the line a fifth of a second, then drops it, and the
# game ends with 255 all the same.
cp -r "$GAME_DIR" "$WORK/broken"
printf 'not a picture' >"$WORK/broken/Graphics/intro.png"
mkfifo "$WORK/errpipe"
exec 7<>"$WORK/errpipe"
head -c 65536 /dev/zero >"$WORK/errpipe"
ERR=$WORK/errpipe spawn_game "$WORK/broken"
ended 255 "a faulty intro with standard error full"
exec 7<&-
echo "ok: a faulty intro with standard error full"

# An X server frozen (stopped) under the game, during an intro and during play: the first TERM
# ends it within a second, though it can no longer speak to the display.
frozen_display() {
  local what=$1
  kill -STOP "$XVFB_PID"
  sleep 0.5
  signal_ends TERM 143 "$WITHIN_MS" "$what"
  kill -CONT "$XVFB_PID"
  echo "ok: $what ($TOOK ms)"
}
spawn_game "$GAME_DIR"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
frozen_display "TERM with the X server frozen during the first intro"
spawn_game "$GAME_DIR"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
key key space
wait_screen 60 play_on_screen || fail "the play display never showed"
frozen_display "TERM with the X server frozen during play"

# A display whose server takes the connection and never answers: the game waits in opening it,
# and the first TERM ends it within a second.
trap 'stop_mute; cleanup' EXIT
mkdir -p /tmp/.X11-unix
for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
start_mute "/tmp/.X11-unix/X$n"
real_display=$DISPLAY
DISPLAY=:$n spawn_game "$GAME_DIR"
sleep 1
running || fail "the game ended on a display that never answers"
signal_ends TERM 143 "$WITHIN_MS" "TERM while a display that never answers opens"
DISPLAY=$real_display
stop_mute
echo "ok: TERM while a display that never answers opens ($TOOK ms)"

# An audio device that takes a minute to open (a slow driver search): TERM half a second into its
# opening ends the game within the bound, the window destroyed first.
SLOW_AUDIO=$(shared "${SLOW_AUDIO:?the slow audio library}") || exit 1
rm -f "$WORK/calls"
spawn_game "$GAME_DIR" "" tiltball \
  env LD_PRELOAD="$SLOW_AUDIO" SLOW_AUDIO_MS=60000 SDL_CALLS="$WORK/calls"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "slow audio: the first intro never showed"
sleep 0.5
signal_ends TERM 143 "$WITHIN_MS" "TERM while the audio device opens"
grep -qx SDL_DestroyWindow "$WORK/calls" ||
  fail "TERM while the audio device opens: the window was not destroyed"
echo "ok: TERM while the audio device opens ($TOOK ms)"

# timeout sends TERM to the game and then to the process group: one request, the window
# destroyed every time, and the status the first TERM's.
for run in 1 2 3; do
  rm -f "$WORK/calls"
  spawn_game "$GAME_DIR" "" tiltball \
    env LD_PRELOAD="$SLOW_AUDIO" SDL_CALLS="$WORK/calls" timeout --preserve-status -s TERM 2
  ended 143 "timeout -s TERM, run $run"
  grep -qx SDL_DestroyWindow "$WORK/calls" ||
    fail "timeout -s TERM, run $run: the window was not destroyed"
done
echo "ok: timeout -s TERM, 3 runs"

# A sound server that takes the connection and never answers: the sound output's opening waits
# in it for good, silencing standard error all along. Escape in play ends the game within a
# second, and a faulty tile sheet with its one line.
start_mute "$WORK/pulse"
mute_sound() {
  spawn_game "$1" "" tiltball env SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$WORK/pulse"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "silent sound server: no first intro"
  key key space
}
mute_sound "$GAME_DIR"
wait_screen 60 play_on_screen || fail "silent sound server: the play display never showed"
SENT_AT=$("$PROBE" now)
key key Escape
ends_within 0 "$WITHIN_MS" "Escape with a silent sound server"
echo "ok: Escape with a silent sound server ($TOOK ms)"
cp -r "$GAME_DIR" "$WORK/junksheet"
printf 'not a picture' >"$WORK/junksheet/graphics/tileset2.png"
mute_sound "$WORK/junksheet"
ended 255 "a faulty tile sheet with a silent sound server"
[ "$(cat "$WORK/err")" = "graphics/tileset2.png: not a picture this game can read" ] ||
  fail "a faulty tile sheet with a silent sound server: not its one line: $(cat "$WORK/err")"
echo "ok: a faulty tile sheet with a silent sound server"
stop_mute
echo "PASS"
