#!/usr/bin/env bash
# play_test.sh -- the second intro waits for Space; in play a close request to the window changes
# nothing, the ball steered up hits the wall and the collision lines on standard output end in
# CR LF; Escape ends the game with status 0.
source "$E2E_LIB"
need_game
start_x
start_game

wait_screen 60 shows "$GAME_DIR/Graphics/intro2.png" || fail "the second intro never showed"
sleep 1
shot
shows "$GAME_DIR/Graphics/intro2.png" || fail "the second intro ended without a key"
key key space
wait_screen 60 play_on_screen || fail "Space did not bring the play display"

# Sent before the key, so the game has met the request by the time the key steers the ball.
ups=$(grep -c 'Collided UP' "$WORK/out" 2>/dev/null)
"$PROBE" close Tiltball || fail "the game's window took no close request"
key keydown Up
end=$((SECONDS + 60))
until [ "$(grep -c 'Collided UP' "$WORK/out" 2>/dev/null)" -gt "$ups" ]; do
  [ "$SECONDS" -lt "$end" ] || fail "the ball steered up never hit the wall"
  running || fail "the game ended during play"
  sleep 0.1
done
key keyup Up
key key Escape
wait_exit 30
[ "$STATUS" -eq 0 ] || fail "Escape ended the game with status $STATUS"

bad=$(grep -cvE $'^Collided (LEFT|RIGHT|UP|DOWN)\r$' "$WORK/out")
[ "$bad" -eq 0 ] || fail "$bad lines on standard output are not collision lines ending in CR LF"
[ "$(tail -c 2 "$WORK/out" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] ||
  fail "standard output does not end in CR LF"
echo "PASS"
