#!/usr/bin/env bash
# The main job: installs what is missing, builds into build/release and runs one mode.
#   battle (the default): builds the client, battlerun and the sample data; plays one seed of each
#     sample campaign set-up and the robot PvP pair, saves each run under build/release/runs/ and
#     replays it from the saved files. Exit code 1 when a replay diverges.
#   client [ARGS]: builds the client and the sample data and runs the client on it (default
#     arguments: --frames 300).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=battle
if [ "$#" -gt 0 ]; then
  case "$1" in
    battle|client) mode=$1; shift ;;
    -h|--help)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *) echo "usage: scripts/run.sh [battle | client [--frames N] [CLIENT ARGS]]" >&2; exit 2 ;;
  esac
fi
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=${JOBS:-$(nproc)}

if [ "$mode" = client ]; then
  cmake --build build/release -j "$jobs" --target client sample_data
  if [ "$#" -eq 0 ]; then set -- --frames 300; fi
  exec build/release/app/client --data build/release/sample "$@"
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
