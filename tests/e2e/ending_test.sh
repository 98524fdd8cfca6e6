#!/usr/bin/env bash
# ending_test.sh -- a level of 16 columns driven to its end with the Right arrow shows the
# ending picture; Space held since before the end, Escape and a close request to the window
# leave it on; Space pressed anew ends the game with status 0.
source "$E2E_LIB"
need_game
copy_game
"$PROBE" flatmap "$WORK/game/maps/1/map1.map" 16 12 1 || fail "cannot write the map"
start_x
start_game "$WORK/game"

wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
key key space
wait_screen 60 play_on_screen || fail "the play display never showed"

key keydown space
key keydown Right
wait_screen 90 shows "$GAME_DIR/Graphics/ending.png" || fail "the ending never showed"
key keyup Right

key key Escape
"$PROBE" close Tiltball || fail "the ending's window took no close request"
sleep 1
shot
shows "$GAME_DIR/Graphics/ending.png" ||
  fail "the ending did not stay on with Space held from before, Escape and a close request"

key keyup space
key keydown space
wait_exit 30
key keyup space
[ "$STATUS" -eq 0 ] || fail "the ending ended the game with status $STATUS"
echo "PASS"
