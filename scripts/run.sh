#!/usr/bin/env bash
# The main job: installs what is missing, builds the client and the sample data set (written to
# build/release/sample) and runs the client on it.
# Arguments are passed to the client (default: run the frame loop for 300 frames).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target client
if [ "$#" -eq 0 ]; then set -- --frames 300; fi
exec build/release/app/client --data build/release/sample "$@"
