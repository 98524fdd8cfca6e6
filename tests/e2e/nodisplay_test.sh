#!/usr/bin/env bash
# nodisplay_test.sh -- where no display can be opened, with no X server at all, an X display
# whose server is not there, or an X server without OpenGL, the game says so in one line on
# standard error, naming the display where one is set, and ends with status 255.
source "$E2E_LIB"
[ -x "$GAME_DIR/tiltball" ] || fail "no game in $GAME_DIR"

# one_line WHY [DISPLAY]: the game ended with one line about the display, naming DISPLAY.
one_line() {
  local why=$1 display=${2:-}
  [ "$STATUS" -eq 255 ] || fail "$why: status $STATUS, not 255"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$why: standard error is not one line"
  grep -qi display "$WORK/err" || fail "$why: the line does not speak of the display"
  [ -z "$display" ] || grep -qF "X display $display " "$WORK/err" ||
    fail "$why: the line does not name the display $display: $(cat "$WORK/err")"
  echo "ok: $why: $(cat "$WORK/err")"
}

(
  cd "$WORK" || exit 1
  exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK" \
    timeout 60 "$GAME_DIR/tiltball" >"$WORK/out" 2>"$WORK/err"
)
STATUS=$?
one_line "no X server"

# A display whose server is not there (none listens at its socket).
mkdir -p /tmp/.X11-unix
for n in $(seq 200 249); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
(
  cd "$WORK" || exit 1
  exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$n XDG_RUNTIME_DIR="$WORK" \
    timeout 60 "$GAME_DIR/tiltball" >"$WORK/out" 2>"$WORK/err"
)
STATUS=$?
one_line "an X display whose server is not there" ":$n"

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -extension GLX \
  3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb gave no display"
export DISPLAY=:$(head -n 1 "$WORK/display")
start_game
wait_exit 60
one_line "an X server without OpenGL" "$DISPLAY"
echo "PASS"
