#!/usr/bin/env bash
# Every frame's state hash of every sample set-up, seeds 1..SEEDS, played traced by two battlerun
# programs (say, before and after a change of the hash's walk) on one data folder: the two must
# agree at every frame. Prints one line per set-up and seed and exits 1 at the first difference.
#   scripts/trace-compare.sh BEFORE_BATTLERUN AFTER_BATTLERUN DATA [SEEDS]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$#" -ge 3 ] || { echo "usage: scripts/trace-compare.sh BEFORE AFTER DATA [SEEDS]" >&2; exit 2; }
before=$1 after=$2 data=$3 seeds=${4:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for setup in data/sample/battles/*.json; do
  for seed in $(seq 1 "$seeds"); do
    name="$(basename "$setup" .json) seed $seed"
    for side in before after; do
      code=0
      "${!side}" play "$setup" --seed "$seed" --data "$data" --save "$work/$side" --trace >/dev/null 2>&1 || code=$?
      # 3: still open at the frame limit, traced all the same.
      [ "$code" -eq 0 ] || [ "$code" -eq 3 ] || { echo "$name: $side exits $code"; exit 1; }
    done
    if cmp -s "$work/before/hashes.txt" "$work/after/hashes.txt"; then
      echo "$name: $(wc -l <"$work/after/hashes.txt") frames agree"
    else
      echo "$name: differs: $(diff "$work/before/hashes.txt" "$work/after/hashes.txt" | head -2 | tr '\n' ' ')"
      failed=1
    fi
    rm -rf "$work/before" "$work/after"
  done
done
exit "$failed"
