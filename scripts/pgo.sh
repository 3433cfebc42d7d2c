#!/usr/bin/env bash
# A release build of the battle's programs optimised with a profile of the sample battles
# (CLIENT_PGO, cmake/ClientOptions.cmake), in build/pgo: builds them instrumented, plays every
# sample set-up with seeds 1..2 verified by its replays (scripts/battle-gate.sh) to write the
# profile, builds them again with it in the same folder, and plays the gate's seeds 1..10 with the
# optimised battlerun, whose final hashes must be the committed ones.
#   scripts/pgo.sh [TARGET...]    (default: battlerun, the clients and the battle's benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh >/dev/null

dir=build/pgo
jobs=${JOBS:-$(nproc)}
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(client client_release bench_battle_ai)
targets+=(battlerun sample_data)
profile=$(pwd)/$dir/pgo-profile

echo "== instrumented build ($dir)"
rm -rf "$profile"
mkdir -p "$profile"  # made before the parallel runs write into it
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_LTO=ON -DCLIENT_PGO=generate \
  -DCLIENT_PGO_DIR="$profile" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
echo "== the profile: the sample battles"
JOBS=$jobs ./scripts/battle-gate.sh "$dir" 2 "$dir/gate-hashes.txt" 1 data/sample/battles/expected-hashes.txt
echo "== optimised build ($dir)"
cmake -S . -B "$dir" -DCLIENT_PGO=use >/dev/null
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
echo "== battle gate (optimised build)"
JOBS=$jobs ./scripts/battle-gate.sh "$dir" "${GATE_SEEDS:-10}" "$dir/gate-hashes.txt" 1 \
  data/sample/battles/expected-hashes.txt
