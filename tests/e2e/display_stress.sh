#!/usr/bin/env bash
# display_stress.sh [STARTS [LANES [BUSY [SLOW_MS]]]] -- the game's first display, opened STARTS
# (200) times on LANES (4) lanes side by side beside BUSY (4) busy loops. Each start is an e2e
# test's first start: a fresh private X server from lib.sh, the game started at once, screenshots
# taken until one shows the first intro (a shown start) or the game ends (a failed one). With
# SLOW_MS, each of the game's X connections waits that many milliseconds between its connect
# and its setup request, as a process of a loaded machine may wait for a processor there.
# Prints the count of each outcome, the failures' messages and the load; exits 1 if any start
# failed or timed out. Bounded: 60 s a start at most. Every process it starts is stopped by id.
set -u
: "${TILTBALL_GAME_DIR:?the game folder}" "${E2E_PROBE:?the e2e_probe tool}"
: "${E2E_LIB:?lib.sh}" "${SLOW_X_SETUP:?the slow_x_setup library}"
starts=${1:-200}
lanes=${2:-4}
busy=${3:-4}
slow_ms=${4:-0}
results=$(mktemp -d "${TMPDIR:-/tmp}/tiltball-stress.XXXXXX")
busy_pids=()
lane_pids=()

cleanup() {
  for pid in "${busy_pids[@]}" "${lane_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$results"
}
trap cleanup EXIT

# One lane: its share of the starts, one line each in $results/lane.N.
lane() {
  local n=$1 count=$2
  # shellcheck source=lib.sh
  source "$E2E_LIB"
  for _ in $(seq "$count"); do
    start_x
    if [ "$slow_ms" -gt 0 ]; then
      LD_PRELOAD=$(shared "$SLOW_X_SETUP") || exit 1
      export LD_PRELOAD SLOW_X_SETUP_MS=$slow_ms
    fi
    start_game
    unset LD_PRELOAD SLOW_X_SETUP_MS
    local result=timeout end=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$end" ]; do
      if ! running; then
        result="failed: $(head -c 200 "$WORK/err" | tr '\n' ' ')"
        break
      fi
      if shot && shows "$GAME_DIR/Graphics/intro.png"; then
        result=shown
        break
      fi
      sleep 0.05
    done
    echo "$result" >>"$results/lane.$n"
    stop "$GAME_PID"
    GAME_PID=
    stop "$XVFB_PID"
    XVFB_PID=
  done
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$busy"); do
  (while :; do :; done) &
  busy_pids+=($!)
done
for n in $(seq "$lanes"); do
  lane "$n" $(((starts + lanes - n) / lanes)) &
  lane_pids+=($!)
done
for pid in "${lane_pids[@]}"; do wait "$pid"; done
lane_pids=()
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cat "$results"/lane.* >"$results/all" 2>/dev/null
shown=$(grep -c '^shown$' "$results/all")
failed=$(grep -c '^failed' "$results/all")
timedout=$(grep -c '^timeout$' "$results/all")
echo "display stress: $(wc -l <"$results/all") starts on $lanes lanes beside $busy busy loops," \
  "X setup delayed ${slow_ms} ms: $shown showed the first intro, $failed failed, $timedout timed out"
echo "load average (1, 5, 15 min) before: $load_before; after: $load_after"
grep '^failed' "$results/all" | sort | uniq -c | head -n 10
[ "$failed" -eq 0 ] && [ "$timedout" -eq 0 ]
