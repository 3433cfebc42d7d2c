#!/usr/bin/env bash
# The determinism gate over the sample battles: plays every set-up of data/sample/battles/ with
# seeds 1..SEEDS in BUILD's battlerun on BUILD's sample data, each run verified by its replays
# (`play --verify`), one process per set-up and seed, JOBS at a time. Writes the final hashes as
# "set-up side seed hash" lines (sorted) to OUT. With COMPARE (another build's OUT), every set-up,
# side and seed that both files have must have the same hash there.
#   scripts/battle-gate.sh BUILD SEEDS OUT [CHECK_EVERY] [COMPARE]
# CHECK_EVERY > 1 compares the replays every K-th frame and the last (for slow builds).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$#" -ge 3 ] || { echo "usage: scripts/battle-gate.sh BUILD SEEDS OUT [CHECK_EVERY] [COMPARE]" >&2; exit 2; }
build=$1 seeds=$2 out=$3 every=${4:-1} compare=${5:-}
export GATE_RUN=$build/tools/battlerun/battlerun GATE_DATA=$build/sample GATE_EVERY=$every
GATE_WORK=$(mktemp -d)
export GATE_WORK
trap 'rm -rf "$GATE_WORK"' EXIT
start=$(date +%s)

for setup in data/sample/battles/*.json; do
  for seed in $(seq 1 "$seeds"); do echo "$setup $seed"; done
done | xargs -P "${JOBS:-$(nproc)}" -L 1 bash -c '
  log="$GATE_WORK/$(basename "$1" .json)-$2"
  code=0
  "$GATE_RUN" play "$1" --seed "$2" --verify --check-every "$GATE_EVERY" --data "$GATE_DATA" >"$log.out" 2>&1 || code=$?
  echo "$code" >"$log.code"' _

failed=0
for code in "$GATE_WORK"/*.code; do
  run=${code%.code}
  # 3: the battle was still open at the frame limit; its replays were verified all the same.
  case "$(cat "$code")" in
    0|3) ;;
    *) failed=1; echo "-- $(basename "$run"): exit code $(cat "$code")"; cat "$run.out" ;;
  esac
done
awk '$1 == "battle" { print $2, $4, $8, $NF }' "$GATE_WORK"/*.out | sort > "$out"
runs=$(ls "$GATE_WORK"/*.code | wc -l)
echo "battle gate ($build): $runs runs of $seeds seeds per set-up verified in $(( $(date +%s) - start )) s; hashes in $out"
[ "$failed" -eq 0 ] || { echo "battle gate: a run diverged or failed" >&2; exit 1; }

if [ -n "$compare" ]; then
  # Lines of one key whose hashes differ between the two builds.
  differ=$(join -j 1 <(awk '{print $1 "/" $2 "/" $3, $4}' "$out" | sort) \
                     <(awk '{print $1 "/" $2 "/" $3, $4}' "$compare" | sort) | awk '$2 != $3')
  shared=$(join -j 1 <(awk '{print $1 "/" $2 "/" $3}' "$out" | sort) <(awk '{print $1 "/" $2 "/" $3}' "$compare" | sort) | wc -l)
  if [ -n "$differ" ]; then
    echo "battle gate: the builds give different hashes (set-up/side/seed, $out, $compare):" >&2
    echo "$differ" >&2
    exit 1
  fi
  [ "$shared" -gt 0 ] || { echo "battle gate: no seed shared with $compare" >&2; exit 1; }
  echo "battle gate: $shared set-up sides and seeds give the same hash in $out and $compare"
fi
