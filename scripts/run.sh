#!/usr/bin/env bash
# The main job: installs what is missing, builds into build/release and runs one mode.
#   battle (the default): first the client's start-up as in `client`; then builds battlerun and
#     the sample data, plays one seed of each sample campaign set-up and the robot PvP pair, saves
#     each run under build/release/runs/ and replays it from the saved files. Exit code 1 when the
#     start-up fails or a replay diverges.
#   client [ARGS]: the whole start-up against the local test server: tools/testserver runs as a
#     separate process on free ports of 127.0.0.1 (new players get data/sample/player/sample.json),
#     the client (channel 1, fresh saves, on a copy of the sample set whose "server_conf.json"
#     points at that server) presses enter-game, prints each stage and the loaded player, then
#     plays the first campaign check point with the automatic player, printing the panels as they
#     open and the side's end line, and ends at the game result; past the time limit (--timeout S,
#     default 60, for the start-up and again for the battle) it exits 1 naming the stage and the
#     last error line. ARGS go to the client. With `--gm LINE` (repeatable) the client runs the
#     lines through the developer console after the start-up instead of the battle, printing each
#     line, what it printed and its log lines, and exits 2 at a line that fails or names no
#     command. With --fixed-clock the client's frames are one frame apart on its engine clock and
#     the server's clock stands still, so that two runs end alike; --save-battle DIR keeps the
#     battle for `battlerun replay DIR --from sproto`. The server stops at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=battle
if [ "$#" -gt 0 ]; then
  case "$1" in
    battle|client) mode=$1; shift ;;
    -h|--help)
      sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *) echo "usage: scripts/run.sh [battle | client [--timeout S] [CLIENT ARGS]]" >&2; exit 2 ;;
  esac
fi
./scripts/setup.sh
# The libraries compiled in batches with precompiled headers, as the test command builds them; the
# battle's link-time optimisation (CLIENT_LTO) stays as a developer's build has it.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_UNITY_LIBRARIES=ON -DCLIENT_PCH=ON >/dev/null
jobs=${JOBS:-$(nproc)}

work=
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=
  if [ -n "$work" ]; then rm -rf "$work"; fi
  work=
}
trap cleanup EXIT

# The client's start-up to Finished against a test server of its own; returns the client's code.
run_client() {
  # Called where a failure does not stop the script: each step says so itself.
  cmake --build build/release -j "$jobs" --target client testserver sample_data || return 1
  work=$(mktemp -d) || return 1
  cp -r build/release/sample "$work/package" || return 1
  # A client on the fixed frame clock meets a server whose clock stands still: the run repeats.
  local clock=() arg
  for arg in "$@"; do
    case "$arg" in --fixed-clock) clock=(--clock 1767225600) ;; esac
  done
  build/release/tools/testserver/testserver --port 0 --data build/release/sample \
    --new-player data/sample/player/sample.json "${clock[@]}" >"$work/server.out" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^web ' "$work/server.out" 2>/dev/null && break
    sleep 0.1
  done
  local game web
  game=$(sed -n 's/^game //p' "$work/server.out")
  web=$(sed -n 's/^web //p' "$work/server.out")
  if [ -z "$game" ] || [ -z "$web" ]; then echo "run: the test server did not start" >&2; return 1; fi
  echo "run: test server game side $game, web side $web"
  cat >"$work/package/server_conf.json" <<CONF
{"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": "$web/check", "JumpIP": 1,
  "PartitionName": "Local", "Stage": "release"}]}
CONF
  # Console lines, a PvP match or the play mode take the battle's place.
  local rc=0 after=--battle arg
  for arg in "$@"; do
    case "$arg" in --gm|--gm=*|--pvp|--play) after= ;; esac
  done
  build/release/app/client --data "$work/package" --channel 1 --enter --language en --server "$game" \
    --address-service "$web/ip" --boot $after "$@" || rc=$?
  cleanup
  return $rc
}

if [ "$mode" = client ]; then
  rc=0
  run_client "$@" || rc=$?
  exit $rc
fi

[ "$#" -eq 0 ] || { echo "usage: scripts/run.sh battle (takes no arguments)" >&2; exit 2; }
echo "== client start-up"
run_client || { echo "run: the client's start-up failed" >&2; exit 1; }
cmake --build build/release -j "$jobs" --target client battlerun sample_data
battlerun=build/release/tools/battlerun/battlerun
runs=build/release/runs
mkdir -p "$runs"
status=0
for setup in data/sample/battles/campaign-*.json data/sample/battles/dungeon-*.json data/sample/battles/pvp-*.json; do
  name=$(basename "$setup" .json)
  echo "== $name"
  code=0
  "$battlerun" play "$setup" --save "$runs/$name" --trace || code=$?
  # 3: still open at the frame limit; the saved run replays all the same.
  if [ "$code" -ne 0 ] && [ "$code" -ne 3 ]; then status=1; continue; fi
  echo "-- replayed from $runs/$name"
  "$battlerun" replay "$runs/$name" || status=1
done
exit "$status"
