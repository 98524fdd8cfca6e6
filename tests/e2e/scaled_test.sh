#!/usr/bin/env bash
# scaled_test.sh -- on a screen that has no 1024x768 mode the game covers the desktop with its
# picture scaled to fit, aspect kept, black bars around it: here 1280x1024, the picture 1280x960
# with bars of 32 rows above and below.
source "$E2E_LIB"
need_game
start_x 1280x1024
start_game

intro_scaled() {
  local seen want
  seen=$(mean 0 32 1280 960)
  want=$("$PROBE" mean "$GAME_DIR/Graphics/intro.png" 0 0 1024 768)
  close_to "$seen" "$want" 6 && near 640 8 0 0 0 0 && near 640 1016 0 0 0 0
}
play_scaled() {
  # Where the 1024x768 picture has its sky at (640, 740) and (1000, 740); the bars stay black.
  near 800 957 128 128 204 4 && near 1250 957 128 128 204 4 &&
    near 640 8 0 0 0 0 && near 640 1016 0 0 0 0
}

wait_screen 60 intro_scaled || fail "the first intro never showed scaled into the screen"
key key space
wait_screen 60 play_scaled || fail "the play display never showed scaled into the screen"
key key Escape
wait_exit 30
[ "$STATUS" -eq 0 ] || fail "Escape ended the game with status $STATUS"
echo "PASS"
