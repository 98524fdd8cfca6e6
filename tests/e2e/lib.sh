# lib.sh -- the shared steps of the end-to-end scripts: a private X server, the game started in
# a folder (or spawned by the probe, which tells how it ended), screenshots and what they show,
# keys, the game's memory and its end. Every wait is bounded; the game and the X server are
# stopped by process id when the script ends.
set -u

GAME_DIR=${TILTBALL_GAME_DIR:?the game folder}
PROBE=${E2E_PROBE:?the e2e_probe tool}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tiltball-e2e.XXXXXX")
XVFB_PID=
GAME_PID=
MUTE_PID=
MUTE_SOCKET=
STATUS=
GROWN_FROM=
# The bound of a timed row, ten times the second the game promises for every way out: a machine
# busy with other work (the suite's own parallel jobs among them) cannot hold a game that waits
# for nothing as long. What a timed row puts in the game's way (a stuck call, a slow device, a
# load made slow) lasts for good or about a minute, so a game that waits for it still fails the
# row. The time a way out takes is measured by bench/exits.sh, not here.
WITHIN_MS=10000

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}

cleanup() {
  stop "$GAME_PID"
  stop "$XVFB_PID"
  stop "$MUTE_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WORK/err" ]; then
    echo "--- the game's standard error:" >&2
    tail -n 20 "$WORK/err" >&2
  fi
  exit 1
}

# Fails the test where the X tools or the game's content are missing: the build and
# scripts/install-deps provide them all.
need_game() {
  for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  [ -x "$GAME_DIR/tiltball" ] || fail "no game in $GAME_DIR"
  for file in Graphics/intro.png Graphics/intro2.png Graphics/ending.png graphics/tileset2.png \
    SFX/fx1.ogg SFX/music.ogg maps/1/map1.map; do
    [ -f "$GAME_DIR/$file" ] || fail "the game's content is not built ($file)"
  done
}

# A copy of the game folder to change, in $WORK/game.
copy_game() {
  cp -r "$GAME_DIR" "$WORK/game"
}

# Starts an X server of the given screen size (default 1024x768) on a free display. It keeps
# going when its last client leaves (-noreset): a server that resets then drops every connection
# still being set up, and a game started while a screenshot ends would find no display.
start_x() {
  local size=${1:-1024x768}
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$WORK/display" \
    2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 200); do
    if [ -s "$WORK/display" ]; then
      DISPLAY=:$(head -n 1 "$WORK/display")
      export DISPLAY
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  fail "Xvfb gave no display"
}

# Starts the game of a folder (default the built one), its output in $WORK/out and $WORK/err;
# a second argument names another executable of that folder to start in the game's place.
start_game() {
  local dir=${1:-$GAME_DIR} exe=${2:-tiltball}
  (
    cd "$WORK" || exit 1
    exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
      "$dir/$exe" >"$WORK/out" 2>"$WORK/err"
  ) &
  GAME_PID=$!
}

# Whether the game still runs (a game that has ended but is not yet waited for does not).
running() {
  [ -n "$GAME_PID" ] || return 1
  local state
  state=$(sed 's/.*) //' "/proc/$GAME_PID/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# start_mute SOCKET: a server at the unix socket SOCKET that takes every connection and never
# answers (a display's or a sound server's); its process id in MUTE_PID, stopped by stop_mute.
start_mute() {
  MUTE_SOCKET=$1
  "$PROBE" mute "$MUTE_SOCKET" &
  MUTE_PID=$!
  for _ in $(seq 100); do [ -S "$MUTE_SOCKET" ] && break; sleep 0.05; done
  [ -S "$MUTE_SOCKET" ] || fail "the silent server at $MUTE_SOCKET did not start"
}

stop_mute() {
  stop "$MUTE_PID"
  MUTE_PID=
  rm -f "$MUTE_SOCKET"
}

# A screenshot of the whole screen in $WORK/shot.xwd.
shot() {
  xwd -root -silent >"$WORK/shot.xwd" 2>/dev/null
}

# Whether the last screenshot shows a picture drawn at the screen's corner.
shows() {
  "$PROBE" shows "$WORK/shot.xwd" "$1"
}

# Whether the last screenshot's pixel (x, y) is within tol of (r, g, b).
near() {
  "$PROBE" near "$WORK/shot.xwd" "$@"
}

# Whether the last screenshot shows a line of debug text: x y r g b text.
text_at() {
  "$PROBE" text "$WORK/shot.xwd" "$@"
}

# The last screenshot's mean colour over a region: "r g b".
mean() {
  "$PROBE" mean "$WORK/shot.xwd" "$@"
}

# Whether two "r g b" colours differ by at most tol in each component.
close_to() {
  local a=($1) b=($2) tol=$3 i d
  for i in 0 1 2; do
    d=$((a[i] - b[i]))
    [ "${d#-}" -le "$tol" ] || return 1
  done
}

# wait_screen seconds command...: takes screenshots until the command succeeds on one; fails
# when the game ends first, gives 1 when the time runs out.
wait_screen() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$end" ]; do
    running || fail "the game ended early (waiting for: $*)"
    if shot && "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# The play display: the sky below the level where the bar leaves it, and the bar's strip down
# the left edge in the colours of its tile (cell 136 of the sheet).
play_on_screen() {
  near 640 740 128 128 204 3 && near 1000 740 128 128 204 3 || return 1
  local strip cell
  strip=$(mean 0 0 64 704)
  cell=$("$PROBE" mean "$GAME_DIR/graphics/tileset2.png" 512 512 64 64)
  close_to "$strip" "$cell" 12
}

key() {
  xdotool "$@"
}

# click X Y: the left button pressed and let go at a point, each step given time to be seen.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
  sleep 0.1
}

# The editor, its paint height 1 and the mode line given.
editor_on_screen() {
  text_at 40 40 255 255 255 "Height:   [SPACE] 1" && text_at 40 60 255 255 255 "$1"
}

# game_until SECONDS WHAT COMMAND...: waits until the command succeeds, looking every 20 ms;
# fails with WHAT when the time runs out or the spawned game ends first.
game_until() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    running || fail "$what (the game ended first)"
    [ "$SECONDS" -lt "$end" ] || fail "$what"
    sleep 0.02
  done
}

# Waits up to the given seconds for the game to end; its exit status in STATUS.
wait_exit() {
  local limit=$1
  local end=$((SECONDS + limit))
  while running && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  running && fail "the game did not end within $limit s"
  wait "$GAME_PID"
  STATUS=$?
  GAME_PID=
}

# spawn_game DIR [CLOSED] [EXE] [COMMAND...]: the game of a folder (or another executable of it)
# run by the probe, which writes its process id and, once it has ended, how; CLOSED lists the
# standard streams (0 1 2) that the game starts without. Standard error goes to $ERR (default
# $WORK/err); with FSIZE set the game starts under that file-size limit (ulimit -f, in KiB). A
# COMMAND (env, setpriv, prlimit, timeout, ...) runs the game: its words are passed as they are,
# so a path among them may hold any character.
spawn_game() {
  local dir=$1 closed=${2:-} exe=${3:-tiltball}
  shift $(($# < 3 ? $# : 3))
  rm -f "$WORK/pid" "$WORK/end"
  (
    cd "$WORK" || exit 1
    exec >"$WORK/out" 2>"${ERR:-$WORK/err}"
    for fd in $closed; do eval "exec $fd>&-"; done
    [ -z "${FSIZE:-}" ] || ulimit -f "$FSIZE"
    exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
      "$PROBE" spawn "$WORK/pid" "$WORK/end" "$@" "$dir/$exe"
  ) &
  SPAWNER=$!
  started
}

# The command that runs what follows it as nobody (only root can).
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# shared FILE: a copy of FILE in $WORK that every user may read, for a game run as another user
# (a preload of the build folder, which may lie in a folder only its owner may enter); prints the
# copy's path.
shared() {
  local copy=$WORK/shared/$(basename "$1")
  mkdir -p "$WORK/shared"
  cp "$1" "$copy" || fail "cannot copy $1"
  chmod a+rx "$WORK" "$WORK/shared" "$copy"
  printf '%s\n' "$copy"
}

# nobody_reaches PATH...: fails the row unless nobody may read each PATH (and enter the folders on
# its way): whatever a game run as nobody loads must lie where nobody can reach it.
nobody_reaches() {
  local path
  for path in "$@"; do
    "${AS_NOBODY[@]}" test -r "$path" ||
      fail "nobody cannot reach $path: copy it into the row's own folder first"
  done
}

# started: waits for the probe to write the spawned game's process id.
started() {
  for _ in $(seq 100); do [ -s "$WORK/pid" ] && break; sleep 0.05; done
  GAME_PID=$(cat "$WORK/pid" 2>/dev/null)
  [ -n "$GAME_PID" ] || fail "the game did not start"
}

# ended STATUS WHAT: waits for the spawned game's end and checks it ended with STATUS; when it was
# reaped (the probe's clock, in ms) in ENDED_AT.
ended() {
  local want=$1 what=$2
  local end=$((SECONDS + 30))
  while [ ! -s "$WORK/end" ] && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
  [ -s "$WORK/end" ] || fail "$what: the game did not end within 30 s"
  wait "$SPAWNER"
  ! kill -0 "$GAME_PID" 2>/dev/null || fail "$what: the game's process is left"
  GAME_PID=
  local how
  how=$(head -n 1 "$WORK/end")
  ENDED_AT=$(sed -n 's/^at //p' "$WORK/end")
  [ "$how" = "exited $want" ] || fail "$what: the game ended with '$how', not 'exited $want'"
}

# send NAME PID: sends the signal and keeps when it did (the probe's clock, in ms) in SENT_AT.
send() {
  SENT_AT=$("$PROBE" kill "$1" "$2") || fail "cannot send $1 to $2"
}

# ends_within STATUS LIMIT WHAT: once a signal was sent (send), the spawned game must end with
# STATUS within LIMIT ms of it, by the probe's clock, not the script's: a script that a busy
# machine holds up adds nothing. The time it took in TOOK.
ends_within() {
  local want=$1 limit=$2 what=$3
  ended "$want" "$what"
  TOOK=$((ENDED_AT - SENT_AT))
  [ "$TOOK" -le "$limit" ] || fail "$what: the game took $TOOK ms to end, more than $limit"
}

# signal_ends NAME STATUS LIMIT WHAT: sends the signal to the spawned game, which must end with
# STATUS within LIMIT ms (WITHIN_MS for a way out); the time it took in TOOK.
signal_ends() {
  send "$1" "$GAME_PID"
  ends_within "$2" "$3" "$4"
}

# Resident memory of the game in kB.
resident() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null || echo 0
}

# grown KB: waits until the spawned game holds KB more than when it was called (or than
# GROWN_FROM, when that is set, which the call clears).
grown() {
  local more=$1 before=${GROWN_FROM:-$(resident)} end=$((SECONDS + 90))
  GROWN_FROM=
  until [ "$(resident)" -gt $((before + more)) ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the game never took $more kB more"
    running || fail "the game ended before it took $more kB more"
    sleep 0.01
  done
}
