#!/usr/bin/env bash
# streams_test.sh -- the game plays as usual under a small file-size limit, where no thread can be
# made, with a standard output whose reader has gone, and when started with standard streams
# closed. No run leaves a process.
source "$E2E_LIB"
need_game
start_x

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
  nobody_reaches "$WORK/nothreads/tiltball" "$WORK/nothreads/maps/1/map1.map"
  spawn_game "$WORK/nothreads" "" tiltball "${AS_NOBODY[@]}" prlimit --nproc=1: --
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
echo "PASS"
