#!/usr/bin/env bash
# The main job: installs what is missing, builds the client and the sample data set (written to
# build/release/sample) and runs the client on it.
# Arguments are passed to the client (default: run the frame loop for 300 frames).
#
#   ./scripts/run.sh client [ARGS]   the start-up against the local test server: tools/testserver
#                                    runs as a separate process on free ports of 127.0.0.1, the
#                                    client (channel 1, on a copy of the sample set whose
#                                    "server_conf.json" points at that server) runs its start-up
#                                    to the log-in stage and prints its report; then the server stops.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = client ]; then
  shift
  cmake --build build/release -j "${JOBS:-$(nproc)}" --target client testserver sample_data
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
cmake --build build/release -j "${JOBS:-$(nproc)}" --target client
if [ "$#" -eq 0 ]; then set -- --frames 300; fi
exec build/release/app/client --data build/release/sample "$@"
