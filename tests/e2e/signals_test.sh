#!/usr/bin/env bash
# signals_test.sh -- SIGINT, SIGTERM and SIGQUIT, during the intros, during play and in the
# middle of the longest load, end the game through its own handler with status 128 + the
# signal's number, rather than by the signal's default action; the first signal ends it within a
# second even where the game cannot take it at once (a standard error nobody reads, an X server
# frozen or one that never answers); a standard output closed during play (a pipe whose reader
# has gone) does not end it; the game plays as usual when started with standard streams closed,
# under a small file-size limit or where no thread can be made; an X server that goes away,
# during an intro, during play, in the middle of the longest load or in the editor, ends it
# within a second with one line and status 255, and one that refuses a request with one line
# and status 255. No run leaves a process.
source "$E2E_LIB"
need_game
EDITOR=${E2E_EDITOR:?the test-only editor executable}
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
# hole), 265 MB to read and decode. SIGTERM early in the load (the game holding 20 MB more than
# during the intros) ends it mid-load, as at any other load step: within 0.1 s of the signal on
# an idle machine, the way out (display closed, screen given back) included; the bound, the
# second every signal is held to, leaves room for a machine busy with the other tests.
copy_game
"$PROBE" silentwav "$WORK/game/SFX/music.ogg" 2 44100 $((25 * 60)) || fail "cannot write the WAV"
spawn_game "$WORK/game"
long_load 20000
signal_ends TERM 143 1000 "TERM during the longest load"
[ ! -s "$WORK/err" ] || fail "TERM during the longest load: standard error is not empty"
echo "ok: TERM during the longest load ($TOOK ms)"

# A standard error that is a full pipe nobody reads, and a faulty first intro, reported as soon as
# the first display is up: the way out holds the line to its deadline, then drops it, and the game
# ends with 255 all the same.
cp -r "$GAME_DIR" "$WORK/broken"
printf 'not a picture' >"$WORK/broken/Graphics/intro.png"
mkfifo "$WORK/errpipe"
exec 7<>"$WORK/errpipe"
head -c 65536 /dev/zero >"$WORK/errpipe"
ERR=$WORK/errpipe spawn_game "$WORK/broken"
ended 255 "a faulty intro with standard error full"
exec 7<&-
echo "ok: a faulty intro with standard error full"

# Under a file-size limit of 8 KiB from the start, the game plays (a write past it fails; the
# signal it raises ends nothing) until Escape.
FSIZE=8 spawn_game "$GAME_DIR"
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "ulimit -f 8: the first intro never showed"
key key space
wait_screen 60 play_on_screen || fail "ulimit -f 8: the play display never showed"
key key Escape
ended 0 "ulimit -f 8"
echo "ok: ulimit -f 8"

# Where no thread can be made (as nobody, held to one process), the game plays all the same: the
# work of its threads is done on the main thread, and Mesa's software renderer draws there too.
if [ "$(id -u)" = 0 ]; then
  cp -r "$GAME_DIR" "$WORK/nothreads"
  chmod -R a+rX "$WORK"
  WRAP="setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=1: --" \
    spawn_game "$WORK/nothreads"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "no threads: the first intro never showed"
  key key space
  wait_screen 60 play_on_screen || fail "no threads: the play display never showed"
  key key Escape
  ended 0 "no threads"
  [ ! -s "$WORK/err" ] || fail "no threads: standard error is not empty: $(cat "$WORK/err")"
  echo "ok: no threads"
else
  echo "skipped: no threads (only root can become nobody)"
fi

# An X server that refuses a request (GLX made indirect, which Xvfb refuses): one line naming
# the display and the request, status 255, rather than Xlib's lines and status 1.
LIBGL_ALWAYS_INDIRECT=1 spawn_game "$GAME_DIR"
ended 255 "an X protocol error"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qE "^X error on display $DISPLAY: .+ in .+" "$WORK/err" ||
  fail "an X protocol error: standard error is not one line naming the display: $(cat "$WORK/err")"
echo "ok: an X protocol error: $(cat "$WORK/err")"

# An X server frozen (stopped) under the game, during an intro and during play: the first TERM
# ends it within a second, though it can no longer speak to the display.
frozen_display() {
  local what=$1
  kill -STOP "$XVFB_PID"
  sleep 0.5
  signal_ends TERM 143 1000 "$what"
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
MUTE_PID=
MUTE_SOCKET=
trap 'stop "$MUTE_PID"; [ -z "$MUTE_SOCKET" ] || rm -f "$MUTE_SOCKET"; cleanup' EXIT
mkdir -p /tmp/.X11-unix
for n in $(seq 150 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
MUTE_SOCKET=/tmp/.X11-unix/X$n
"$PROBE" mute "$MUTE_SOCKET" &
MUTE_PID=$!
for _ in $(seq 100); do [ -S "$MUTE_SOCKET" ] && break; sleep 0.05; done
[ -S "$MUTE_SOCKET" ] || fail "the silent display server did not start"
real_display=$DISPLAY
DISPLAY=:$n spawn_game "$GAME_DIR"
sleep 1
running || fail "the game ended on a display that never answers"
signal_ends TERM 143 1000 "TERM while a display that never answers opens"
DISPLAY=$real_display
stop "$MUTE_PID"
MUTE_PID=
rm -f "$MUTE_SOCKET"
echo "ok: TERM while a display that never answers opens ($TOOK ms)"

# Standard output into a pipe whose reader leaves after the first byte, as \`tiltball | head -c 1\`
# does: the trace lines after it fail, and the game plays on until Escape.
rm -f "$WORK/pid" "$WORK/end" "$WORK/first"
(
  cd "$WORK" || exit 1
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    "$PROBE" spawn "$WORK/pid" "$WORK/end" "$GAME_DIR/tiltball" 2>"$WORK/err" | head -c 1 >"$WORK/first"
) &
SPAWNER=$!
started
wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
key key space
wait_screen 60 play_on_screen || fail "the play display never showed"
# Steered into the walls until the reader has its byte and gone, then on for more lines.
key keydown Up
end=$((SECONDS + 60))
until [ -s "$WORK/first" ]; do
  [ "$SECONDS" -lt "$end" ] || fail "no trace line reached the pipe"
  running || fail "the game ended before its first trace line"
  sleep 0.05
done
key keyup Up
key keydown Down
sleep 2
key keyup Down
running || fail "the game ended when its standard output closed"
key key Escape
ended 0 "standard output closed during play"
echo "ok: standard output closed during play"

# Standard streams closed at the start: nothing the game opens later (the display's connection
# among them) takes their place, so trace lines and the silencing of standard error while the
# audio drivers are tried touch nothing else. Steered into the walls for trace lines, then
# Escape. With standard output open, its trace lines show that play went on.
for closed in "2" "0 1" "0 1 2"; do
  what="standard streams $closed closed"
  spawn_game "$GAME_DIR" "$closed"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "$what: the first intro never showed"
  key key space
  wait_screen 60 play_on_screen || fail "$what: the play display never showed"
  key keydown Up
  sleep 1.5
  key keyup Up
  key keydown Down
  sleep 1.5
  key keyup Down
  running || fail "$what: the game ended during play"
  shot
  mv "$WORK/shot.xwd" "$WORK/before.xwd"
  sleep 0.5
  shot
  ! cmp -s "$WORK/shot.xwd" "$WORK/before.xwd" || fail "$what: the play display stands still"
  key key Escape
  ended 0 "$what"
  case " $closed " in
  *" 1 "*) ;;
  *) grep -qE $'^Collided (UP|DOWN)\r$' "$WORK/out" || fail "$what: no trace line was written" ;;
  esac
  echo "ok: $what"
done

# The X server killed under the game: one line naming the display on standard error, status 255,
# within a second, and no process left. Each row has a server of its own.
lost_display() {
  local what=$1
  local display=$DISPLAY start end=$((SECONDS + 10))
  start=$(now_ms)
  kill -KILL "$XVFB_PID"
  while [ ! -s "$WORK/end" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.02; done
  local took=$(($(now_ms) - start))
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  [ -s "$WORK/end" ] || fail "$what: the game did not end within 10 s"
  ended 255 "$what"
  [ "$took" -le 1000 ] || fail "$what: the game took $took ms to end"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -qF "display $display" "$WORK/err" ||
    fail "$what: standard error is not one line naming the display $display: $(cat "$WORK/err")"
  echo "ok: $what ($took ms)"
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

# In the middle of the longest load: the main thread only waits for the loads, and still sees the
# display go.
start_x
spawn_game "$WORK/game"
long_load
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
echo "PASS"
