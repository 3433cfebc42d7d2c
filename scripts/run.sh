#!/usr/bin/env bash
# The main job: installs what is missing, builds into build/release and runs one mode.
#   battle (the default): builds the client, battlerun and the sample data; plays one seed of each
#     sample campaign set-up and the robot PvP pair, saves each run under build/release/runs/ and
#     replays it from the saved files. Exit code 1 when a replay diverges.
#   client [ARGS]: the start-up against the local test server: tools/testserver runs as a separate
#     process on free ports of 127.0.0.1, the client (channel 1, on a copy of the sample set whose
#     "server_conf.json" points at that server) runs its start-up to the log-in stage and prints
#     its report (ARGS go to the client, e.g. --frames N); then the server stops.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=battle
if [ "$#" -gt 0 ]; then
  case "$1" in
    battle|client) mode=$1; shift ;;
    -h|--help)
      sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *) echo "usage: scripts/run.sh [battle | client [--frames N] [CLIENT ARGS]]" >&2; exit 2 ;;
  esac
fi
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=${JOBS:-$(nproc)}

if [ "$mode" = client ]; then
  cmake --build build/release -j "$jobs" --target client testserver sample_data
  work=$(mktemp -d)
  server_pid=
  cleanup() {
    if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  cp -r build/release/sample "$work/package"
  build/release/tools/testserver/testserver --port 0 --data build/release/sample >"$work/server.out" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^web ' "$work/server.out" 2>/dev/null && break
    sleep 0.1
  done
  game=$(sed -n 's/^game //p' "$work/server.out")
  web=$(sed -n 's/^web //p' "$work/server.out")
  if [ -z "$game" ] || [ -z "$web" ]; then echo "run: the test server did not start" >&2; exit 1; fi
  echo "run: test server game side $game, web side $web"
  cat >"$work/package/server_conf.json" <<CONF
{"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": "$web/check", "JumpIP": 1,
  "PartitionName": "Local", "Stage": "release"}]}
CONF
  rc=0
  build/release/app/client --data "$work/package" --channel 1 --enter --language en --server "$game" --startup "$@" || rc=$?
  exit $rc
fi

[ "$#" -eq 0 ] || { echo "usage: scripts/run.sh battle (takes no arguments)" >&2; exit 2; }
cmake --build build/release -j "$jobs" --target client battlerun sample_data
battlerun=build/release/tools/battlerun/battlerun
runs=build/release/runs
mkdir -p "$runs"
status=0
for setup in data/sample/battles/campaign-*.json data/sample/battles/pvp-*.json; do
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
