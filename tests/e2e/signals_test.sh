#!/usr/bin/env bash
# signals_test.sh -- SIGINT and SIGTERM, during the intros and during play, end the game through
# its own handler (which gives the screen its mode back) with status 128 + the signal's number,
# rather than by the signal's default action.
source "$E2E_LIB"
need_game
start_x

# signal: the signal's name and number, whether to pass the intros first.
check() {
  local name=$1 number=$2 in_play=$3
  rm -f "$WORK/pid" "$WORK/end"
  (
    cd "$WORK" || exit 1
    exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
      "$PROBE" spawn "$WORK/pid" "$WORK/end" "$GAME_DIR/tiltball" >"$WORK/out" 2>"$WORK/err"
  ) &
  local spawner=$!
  for _ in $(seq 100); do [ -s "$WORK/pid" ] && break; sleep 0.05; done
  GAME_PID=$(cat "$WORK/pid" 2>/dev/null)
  [ -n "$GAME_PID" ] || fail "the game did not start"
  wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
  if [ "$in_play" = yes ]; then
    key key space
    wait_screen 60 play_on_screen || fail "the play display never showed"
  fi
  kill -s "$name" "$GAME_PID"
  local end=$((SECONDS + 30))
  while [ ! -s "$WORK/end" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  wait "$spawner"
  GAME_PID=
  [ "$(cat "$WORK/end" 2>/dev/null)" = "exited $((128 + number))" ] ||
    fail "$name: the game ended with '$(cat "$WORK/end" 2>/dev/null)', not 'exited $((128 + number))'"
  echo "ok: $name during $([ "$in_play" = yes ] && echo play || echo the intros)"
}

check INT 2 no
check TERM 15 yes
check INT 2 yes
echo "PASS"
