#!/bin/sh
# layers_test.sh -- every quoted include of the product's folders looks down: a folder includes
# only itself and the folders on a line below its own in DESIGN.md's table of layers. Inside the
# platform, the backends (sdl/, headless/) include only their own folder and the seam, and the
# core includes neither backend. Names each include that breaks the rule, with file and line.
top=${1:?the source folder}
cd "$top" || exit 1

# DESIGN.md's table, "folder rank" a line, bottom rank 1; the table is the first block after
# "### Layers".
ranks=$(awk '
  /^### Layers/ { want = 1; next }
  want && /^```/ { if (inside) exit; inside = 1; next }
  inside { line[++n] = $0 }
  END {
    for (i = 1; i <= n; i++) {
      rest = line[i]
      while (match(rest, /^ *[a-z]+\//)) {
        name = substr(rest, RSTART, RLENGTH); gsub(/[ \/]/, "", name)
        print name, n - i + 1
        rest = substr(rest, RSTART + RLENGTH)
      }
    }
  }' DESIGN.md)
[ "$(echo "$ranks" | wc -l)" -ge 2 ] || { echo "FAIL: no table of layers in DESIGN.md" >&2; exit 1; }

# What the backends may include of the platform: their own folder, the seam (with standard
# error's lines and silence) and the picture types it hands over; the headless backend also the
# watcher of play requests it records.
seam='platform/backend.h platform/stderr.h platform/image/picture.h'
allowed_sdl="$seam"
allowed_headless="$seam platform/sound/soundwatch.h"

faults=$(
  for folder in $(echo "$ranks" | cut -d' ' -f1); do
    find "$folder" -name '*.cpp' -o -name '*.h'
  done | sort | while read -r file; do
    own=${file%%/*}
    grep -n '^#include "[a-z]*/' "$file" | while IFS= read -r hit; do
      line=${hit%%:*}
      path=${hit#*\"}
      path=${path%%\"*}
      dir=${path%%/*}
      theirs=$(echo "$ranks" | awk -v d="$dir" '$1 == d { print $2 }')
      mine=$(echo "$ranks" | awk -v d="$own" '$1 == d { print $2 }')
      if [ -n "$theirs" ] && [ "$dir" != "$own" ] && [ "$theirs" -ge "$mine" ]; then
        echo "$file:$line: includes $path, a layer not below $own/"
      fi
      case $file in
        platform/sdl/* | platform/headless/*)
          sub=${file#platform/}
          sub=${sub%%/*}
          eval "allowed=\$allowed_$sub"
          case $path in
            platform/"$sub"/*) ;;
            platform/*)
              case " $allowed " in
                *" $path "*) ;;
                *) echo "$file:$line: includes $path, above the backends' seam" ;;
              esac
              ;;
          esac
          ;;
        platform/*)
          case $path in
            platform/sdl/* | platform/headless/*) echo "$file:$line: the platform's core includes the backend $path" ;;
          esac
          ;;
      esac
    done
  done
)
if [ -n "$faults" ]; then
  echo "FAIL: includes that do not look down:" >&2
  echo "$faults" >&2
  exit 1
fi
echo PASS
