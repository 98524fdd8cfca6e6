#!/usr/bin/env bash
# editor_test.sh -- the level editor for real: a test-only executable runs the game's start-up
# and then the editor, driven with real keys and a real pointer. Three cells painted in "Auto",
# the tile page opened with T and a tile picked there (the picked cell shows its tint), that
# tile painted in "Manual", the level saved with 0 and the editor left with E (status 0). The
# saved map file must hold, cell by cell, what the editor's tools make of those clicks on the
# level it started from. Before that, a save under a file-size limit smaller than the map
# (prlimit on the running editor, the soft limit only) fails as a failed save does: one line on
# standard error and in the status text, the file and the edits kept, no temporary file left;
# the save once the limit is lifted is the one checked. Then TERM while a save waits on a slow
# disk leaves the map as it was and no temporary file, and TERM during a save in place (a folder
# that takes no new file) leaves the map whole.
source "$E2E_LIB"
need_game
EDITOR=${E2E_EDITOR:?the test-only editor executable}
CHECK=${E2E_EDITCHECK:?the e2e_editcheck tool}
copy_game
cp "$EDITOR" "$WORK/game/"
cp "$WORK/game/maps/1/map1.map" "$WORK/original.map"
start_x
start_game "$WORK/game" "$(basename "$EDITOR")"

# A page cell's inner square in display pixels (51.2 to a cell): "x y w h".
page_cell() {
  local k=$1
  echo "$(((k % 16) * 512 / 10 + 8)) $(((k / 16) * 512 / 10 + 8)) 36 36"
}
# T is read as held or not, once a frame: hold it long enough to be seen.
press_t() {
  xdotool keydown t
  sleep 0.3
  xdotool keyup t
}
page_on_screen() {
  near 900 300 192 225 44 3 && near 1000 700 192 225 44 3
}

wait_screen 60 shows "$GAME_DIR/Graphics/intro2.png" || fail "the second intro never showed"
key key space
wait_screen 60 editor_on_screen "Mode:     [CTRL]  Auto" || fail "the editor never showed"

# "Auto" at paint height 1 with set 0: three neighbouring cells.
for cell in "3 4" "4 4" "3 5"; do
  set -- $cell
  click $(($1 * 64 + 32)) $(($2 * 64 + 32))
done

# The tile page: cell 120 picked, with the pointer then moved off the grid.
PICK=120
xdotool mousemove 1000 700
press_t
wait_screen 30 page_on_screen || fail "T did not open the tile page"
sleep 0.3
shot
before=$(mean $(page_cell $PICK))
read -r px py _ _ <<<"$(page_cell $PICK)"
click $((px + 18)) $((py + 18))
xdotool mousemove 1000 700
sleep 0.3
shot
after=$(mean $(page_cell $PICK))
read -r r g b <<<"$before"
close_to "$after" "$r $((g * 200 / 255)) $((b * 120 / 255))" 6 ||
  fail "the picked cell shows $after, not its tile ($before) tinted orange"
page_on_screen || fail "the tile page closed early"
press_t
wait_screen 30 editor_on_screen "Mode:     [CTRL]  Auto" || fail "T did not close the tile page"

# "Manual": the picked tile at paint height 1.
key key Control_L
wait_screen 30 editor_on_screen "Mode:     [CTRL]  Manual" || fail "left Control did not change the mode"
shot
text_at 320 40 255 255 255 "Tilepage: [T]" || fail "no tile page hint in Manual"
click $((8 * 64 + 32)) $((6 * 64 + 32))

# A save past the file-size limit.
command -v prlimit >/dev/null || fail "prlimit is not installed"
prlimit --fsize=8192: --pid "$GAME_PID" || fail "cannot limit the editor's file size"
key key 0
wait_screen 30 text_at 320 80 255 255 255 "Error writing to stream" ||
  fail "the save past the file-size limit shows no failure"
running || fail "the editor ended on a save past the file-size limit"
[ "$(cat "$WORK/err")" = "Error writing to stream" ] ||
  fail "the save past the file-size limit did not write its one line: $(cat "$WORK/err")"
cmp -s "$WORK/original.map" "$WORK/game/maps/1/map1.map" ||
  fail "the save past the file-size limit changed the map file"
leftover=$(find "$WORK/game/maps/1" -name '.map1.map.*')
[ -z "$leftover" ] || fail "the save past the file-size limit left $leftover"
prlimit --fsize=unlimited: --pid "$GAME_PID" || fail "cannot lift the editor's file-size limit"

key key 0
end=$((SECONDS + 30))
while cmp -s "$WORK/original.map" "$WORK/game/maps/1/map1.map"; do
  [ "$SECONDS" -lt "$end" ] || fail "0 did not save the map"
  running || fail "the editor ended before saving"
  sleep 0.1
done
key key e
wait_exit 30
[ "$STATUS" -eq 0 ] || fail "E ended the editor with status $STATUS"
[ "$(cat "$WORK/err")" = "Error writing to stream" ] ||
  fail "the editor wrote more to standard error than the failed save's line: $(cat "$WORK/err")"

"$CHECK" "$WORK/original.map" "$WORK/game/maps/1/map1.map" \
  auto 3 4 auto 4 4 auto 3 5 manual 8 6 $((PICK + 1)) || fail "the saved map is not what was painted"

# TERM while a save waits in a slow disk's fsync of a minute: the game ends with 128 + the signal
# at its deadline, with the temporary file removed and the map on disk the one saved before,
# whole; a game that waited for the save would take the minute.
SLOW=$(shared "${SLOW_DISK:?the slow disk library}") || exit 1
cp "$WORK/game/maps/1/map1.map" "$WORK/saved.map"
editor_saving() {
  local what=$1
  wait_screen 60 shows "$GAME_DIR/Graphics/intro2.png" || fail "$what: the second intro never showed"
  key key space
  wait_screen 60 editor_on_screen "Mode:     [CTRL]  Auto" || fail "$what: the editor never showed"
  click $((10 * 64 + 32)) $((4 * 64 + 32))
  key key 0
}
spawn_game "$WORK/game" "" "$(basename "$EDITOR")" env LD_PRELOAD="$SLOW" SLOW_FSYNC_MS=60000
editor_saving "slow disk"
temporary_made() { [ -n "$(find "$WORK/game/maps/1" -name '.map1.map.*')" ]; }
game_until 30 "slow disk: 0 began no save" temporary_made
sleep 0.2
signal_ends TERM 143 "$WITHIN_MS" "slow disk: TERM during the save"
leftover=$(find "$WORK/game/maps/1" -name '.map1.map.*')
[ -z "$leftover" ] || fail "slow disk: TERM during the save left $leftover"
cmp -s "$WORK/saved.map" "$WORK/game/maps/1/map1.map" ||
  fail "slow disk: TERM during the save changed the map file"
echo "ok: TERM during a slow save ($TOOK ms)"

# A folder that takes no new file (the editor run as nobody, the map its own to write): the map is
# rewritten where it stands. TERM while its slow write or its slow fsync goes on leaves it whole,
# the level just painted: the write goes on to its end first, past the deadline if it must.
if [ "$(id -u)" = 0 ]; then
  for slow in SLOW_WRITE_MS SLOW_FSYNC_MS; do
    what="in place, TERM during the $([ $slow = SLOW_WRITE_MS ] && echo write || echo fsync)"
    rm -rf "$WORK/inplace"
    cp -r "$WORK/game" "$WORK/inplace"
    cp "$WORK/saved.map" "$WORK/inplace/maps/1/map1.map"
    chmod -R a+rX "$WORK"
    chmod 755 "$WORK/inplace/maps/1"
    chmod 666 "$WORK/inplace/maps/1/map1.map"
    nobody_reaches "$SLOW" "$WORK/inplace/$(basename "$EDITOR")" "$WORK/inplace/maps/1/map1.map"
    spawn_game "$WORK/inplace" "" "$(basename "$EDITOR")" \
      env LD_PRELOAD="$SLOW" "$slow=2000" "${AS_NOBODY[@]}"
    editor_saving "$what"
    # The write: the file cut to nothing, then written whole after 2 s. The fsync: the file
    # already holds the new level.
    if [ $slow = SLOW_WRITE_MS ]; then
      map_emptied() { [ "$(stat -c %s "$WORK/inplace/maps/1/map1.map")" -eq 0 ]; }
      game_until 30 "$what: 0 began no save" map_emptied
    else
      map_changed() { ! cmp -s "$WORK/saved.map" "$WORK/inplace/maps/1/map1.map"; }
      game_until 30 "$what: 0 began no save" map_changed
    fi
    sleep 0.2
    send TERM "$GAME_PID"
    ended 143 "$what"
    "$CHECK" "$WORK/saved.map" "$WORK/inplace/maps/1/map1.map" auto 10 4 ||
      fail "$what: the map is not the level saved, whole ($(stat -c %s "$WORK/inplace/maps/1/map1.map") bytes)"
    [ "$(find "$WORK/inplace/maps/1" -type f | wc -l)" -eq 1 ] || fail "$what: files were left"
    echo "ok: $what"
  done
else
  echo "skipped: saves in place (only root can become nobody)"
fi
echo "PASS"
