#!/usr/bin/env bash
# intros_test.sh -- the intros as a player sees them: the first intro is on screen; a Space
# pressed during it also ends the second intro, so play begins without another key; the play
# display shows the sky and the bottom bar; Escape ends the game with status 0.
source "$E2E_LIB"
need_game
start_x
start_game

wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro never showed"
key key space
shot
shows "$GAME_DIR/Graphics/intro.png" || fail "the first intro had ended before Space was pressed"

wait_screen 60 play_on_screen || fail "the play display did not follow the Space pressed during the first intro"

key key Escape
wait_exit 30
[ "$STATUS" -eq 0 ] || fail "Escape ended the game with status $STATUS"
echo "PASS"
