#!/bin/sh
# noeditor_test.sh -- the game's executable holds none of the level editor's loop. shell/ neither
# includes nor links editor/ (the layer check holds the includes); this holds the executable
# itself, however the editor might reach it (a library added to its link, a declaration written
# by hand). The game's own entry must be found, so that an executable without symbols cannot pass.
game=${1:?the game executable}
symbols=$(nm -C "$game") || { echo "FAIL: nm cannot read $game" >&2; exit 1; }
echo "$symbols" | grep -q ' tiltball::main()$' || { echo "FAIL: no symbols in $game" >&2; exit 1; }
if echo "$symbols" | grep -E ' (edit|editpass|mouseinput|tilepage)\(\)$'; then
  echo "FAIL: the game holds the editor's loop" >&2
  exit 1
fi
echo PASS
