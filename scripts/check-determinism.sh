#!/usr/bin/env bash
# The battle must give the same bits everywhere: its code never sorts with std::sort, iterates
# unordered containers, reads a clock or a platform random source, or turns on fast floating point.
# A line that only looks an unordered container up (never iterates it) may say so with the marker
# "determinism: lookup only" in a comment on the same line.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in battle/sim battle/skills battle/ai battle/run; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -eq 0 ] && exit 0
pattern='std::(stable_)?sort\b|std::ranges::sort|std::unordered_(map|set|multimap|multiset)|std::chrono|std::random_device|std::mt19937|\brand\(|\bsrand\(|\btime\(|\bclock\(|gettimeofday|-ffast-math'
if hits=$(grep -RnE "$pattern" --include='*.h' --include='*.cpp' --include='*.hpp' "${dirs[@]}" \
    | grep -v 'determinism: lookup only'); then
  echo "Battle code must stay deterministic; these lines use something it may not:"
  echo "$hits"
  exit 1
fi
