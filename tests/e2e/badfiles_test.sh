#!/usr/bin/env bash
# badfiles_test.sh -- a game folder with a file missing, cut short, a FIFO where a file should be
# or a 3 GB sparse file ends at once with status 255 and one line on standard error naming the
# file; nothing waits for the FIFO.
source "$E2E_LIB"
need_game
start_x

# case: the file named in the message, whether the intros must be passed first, the fault.
check() {
  local file=$1 after_intros=$2 fault=$3
  rm -rf "$WORK/game"
  copy_game
  (cd "$WORK/game" && eval "$fault") || fail "cannot make the fault: $fault"
  start_game "$WORK/game"
  if [ "$after_intros" = yes ]; then
    wait_screen 60 shows "$GAME_DIR/Graphics/intro.png" || fail "$file: the first intro never showed"
    key key space
  fi
  wait_exit 60
  [ "$STATUS" -eq 255 ] || fail "$file ($fault): status $STATUS, not 255"
  grep -q "^$file: " "$WORK/err" || fail "$file ($fault): no message naming it"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$file ($fault): more than the one line on standard error"
  echo "ok: $file ($fault)"
}

check maps/1/map1.map yes "rm maps/1/map1.map"
check maps/1/map1.map yes "head -c 1100 maps/1/map1.map >short && mv short maps/1/map1.map"
check SFX/fx3.ogg yes "rm SFX/fx3.ogg"
check SFX/music.ogg yes "head -c 200 SFX/music.ogg >short && mv short SFX/music.ogg"
check graphics/tileset2.png yes "rm graphics/tileset2.png"
check Graphics/intro.png no "rm Graphics/intro.png"
check maps/1/map1.map yes "rm maps/1/map1.map && mkfifo maps/1/map1.map"
check SFX/music.ogg yes "rm SFX/music.ogg && mkfifo SFX/music.ogg"
check Graphics/intro.png no "truncate -s 3G Graphics/intro.png"
echo "PASS"
