#!/usr/bin/env bash
# xserver_test.sh -- the X server the e2e scripts start does not reset when its last client
# leaves: a reset drops every connection still being set up, so that a game started as a
# screenshot ends would now and then find no display.
source "$E2E_LIB"
need_game
start_x
"$PROBE" keeps || fail "the X server reset when its last client left"
echo "PASS"
