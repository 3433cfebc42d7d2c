#!/usr/bin/env bash
# The checker's own test: small trees, each with one breach (or none), and what the checker must
# say about them. Run through `scripts/check-rules.sh --self-test` (the test suite does).
set -euo pipefail
checker=$1
# The built tablegen, for the schema cases (check-rules.sh --tablegen BIN --self-test).
tablegen=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=selftest-expect.sh
. "$(dirname "$0")/selftest-expect.sh"

# A clean tree: three layers, battle floors, a manager beside a panel, a test and a tool.
base_tree() {
  local t=$1
  rm -rf "$t"; mkdir -p "$t/scripts"
  cat >"$t/scripts/layers.txt" <<'EOF'
group battle: battle/sim
base: -
config: base
battle/sim: base config
battle/sim/core: base config
battle/sim/units: base config battle/sim/core
battle/sim/map: base config battle/sim/core
core: base config @battle
modes: base config core @battle screens/api
screens: base config core modes
server: base
links server: tests tools
app: * !tests !server
tools: * !tests
tests: *
except tools/run/main.cpp: tests/Fixture.h  # until the facade exists
EOF
  cat >"$t/scripts/determinism.txt" <<'EOF'
folders: battle/sim
forbid: std::(ranges::)?(sort|stable_sort)\b
forbid: (^|[^[:alnum:]_.>])(time|clock)\(
forbid-iterating: std::unordered_(map|set)
EOF
  mkdir -p "$t/base" "$t/config" "$t/battle/sim/core" "$t/battle/sim/units" "$t/battle/sim/map" "$t/core/ui" \
    "$t/modes" "$t/screens/api" "$t/server" "$t/app" "$t/tools/run" "$t/tests/modes"
  echo '#pragma once' >"$t/base/Fix.h"
  printf '#include "base/Fix.h"\n' >"$t/config/Rows.h"
  printf '#include "Grid.h"\n#include "config/Rows.h"\n' >"$t/battle/sim/core/Log.h"
  echo '#pragma once' >"$t/battle/sim/core/Grid.h"
  printf '#include "battle/sim/core/Log.h"\nint f(Info& i) { return i.time(); }\n' >"$t/battle/sim/units/Unit.h"
  printf '#include <unordered_map>\nstd::unordered_map<int, int> ids;  // determinism: lookup only\n' \
    >"$t/battle/sim/map/Map.h"
  printf '#include "battle/sim/units/Unit.h"\n#include "core/ui/UIController.h"\n' >"$t/core/GameApp.h"
  echo '#pragma once' >"$t/core/ui/UIController.h"
  printf '#include "core/ui/UIController.h"\n#include "screens/api/IModesView.h"\n' >"$t/modes/PveSystem.h"
  echo '#pragma once' >"$t/screens/api/IModesView.h"
  printf '#include "modes/PveSystem.h"\n' >"$t/screens/PveController.h"
  echo '#pragma once' >"$t/server/GameServer.h"
  printf '#include "core/GameApp.h"\n' >"$t/app/main.cpp"
  printf 'add_executable(client main.cpp)\ntarget_link_libraries(client PRIVATE core\n  modes)\n' >"$t/app/CMakeLists.txt"
  printf '#include "server/GameServer.h"\n#include "tests/Fixture.h"\n' >"$t/tools/run/main.cpp"
  printf '#include "Fixture.h"\n#include "modes/PveSystem.h"\n#include "support/Helper.h"\n' >"$t/tests/modes/PveTest.cpp"
  echo '#pragma once' >"$t/tests/Fixture.h"
  mkdir -p "$t/tests/support"; echo '#pragma once' >"$t/tests/support/Helper.h"
  printf 'target_link_libraries(test_modes PRIVATE server)\n' >"$t/tests/CMakeLists.txt"
}

# expect NAME EXIT_CODE [TEXT]: runs the checker on $work/tree (with the options in $options)
# and compares.
options=()
expect() { expect_run "$1" "$2" "${3:-}" "$checker" --root "$work/tree" "${options[@]}"; }

t=$work/tree
base_tree "$t"; expect "a clean tree passes" 0

base_tree "$t"; echo '#include "core/GameApp.h"' >>"$t/config/Rows.h"
expect "a lower layer including a higher one" 1 'config/Rows.h:2: config/ may not include core/ (core/GameApp.h)'

base_tree "$t"; echo '#include "battle/sim/map/Map.h"' >>"$t/battle/sim/units/Unit.h"
expect "one floor including its neighbour" 1 'battle/sim/units/ may not include battle/sim/map/'

base_tree "$t"; echo '#include "battle/sim/core/Log.h"' >>"$t/battle/sim/map/Map.h"
echo '#include "battle/sim/map/Map.h"' >>"$t/core/GameApp.h"
expect "floors below, and every floor from above" 0

base_tree "$t"; mkdir -p "$t/extra"; echo '#pragma once' >"$t/extra/New.h"
expect "a folder missing from the table" 1 'extra/New.h: is in no row'

base_tree "$t"; echo '#include "nowhere/Thing.h"' >>"$t/core/GameApp.h"
expect "an include from no folder of the table" 1 'includes nowhere/Thing.h, which is in no row'

base_tree "$t"; echo '#include "screens/PveController.h"' >>"$t/modes/PveSystem.h"
expect "a manager including a panel's header" 1 'a manager includes the panel header screens/PveController.h'

base_tree "$t"; mkdir -p "$t/modes/panels"; echo '#pragma once' >"$t/modes/panels/Chooser.h"
echo '#include "modes/panels/Chooser.h"' >>"$t/modes/PveSystem.h"
expect "a manager including a header of a panels folder" 1 'a manager includes the panel header modes/panels/Chooser.h'

base_tree "$t"; sed -i '/except/d' "$t/scripts/layers.txt"
expect "tools including tests without the exception" 1 'tools/ may not include tests/ (tests/Fixture.h)'

base_tree "$t"; echo '#include "server/GameServer.h"' >>"$t/app/main.cpp"
expect "the client including the server" 1 'app/ may not include server/'

base_tree "$t"; sed -i 's/  modes)/  modes server)/' "$t/app/CMakeLists.txt"
expect "the client linking the server" 1 'app/CMakeLists.txt:2: links server/, which only tests tools may link'

base_tree "$t"; echo 'void g(std::vector<int>& v) { std::sort(v.begin(), v.end()); }' >>"$t/battle/sim/core/Grid.h"
expect "a platform sort in the battle" 1 'battle/sim/core/Grid.h:2:'

base_tree "$t"; echo 'long now = time(nullptr);' >>"$t/battle/sim/units/Unit.h"
expect "a clock in the battle" 1 'deterministic: (^|[^[:alnum:]_.>])(time|clock)\('

base_tree "$t"; echo 'std::unordered_set<int> seen;' >>"$t/battle/sim/map/Map.h"
expect "an unordered container not marked as a lookup" 1 'mark a pure lookup'

base_tree "$t"; echo 'std::sort(a, b);' >>"$t/core/GameApp.h"
expect "a sort outside the battle" 0

base_tree "$t"; printf 'struct Root {\n    static inline std::function<void()> ReloadHook;\n};\n' >>"$t/core/GameApp.h"
expect "a static hook slot in a client library" 1 'core/GameApp.h:4:'

base_tree "$t"; printf 'static std::function<void()> g_hook;\n' >>"$t/tests/modes/PveTest.cpp"
mkdir -p "$t/base"; printf 'static const std::function<int()> kNone;\n' >>"$t/base/Fix.h"
expect "static functions in the tests and below the client" 0

# The formatting: checked when the tree has a .clang-format (the project's own here).
style=$(cd "$(dirname "$checker")/.." && pwd)/.clang-format
base_tree "$t"; cp "$style" "$t/.clang-format"
expect "a clean tree in the project's style passes" 0

base_tree "$t"; cp "$style" "$t/.clang-format"
printf 'int  add(int a,int b){\nreturn a+b;}\n' >"$t/config/Sum.cpp"
expect "a misformatted source is named with its first differing lines" 1 'config/Sum.cpp: differs from .clang-format'
expect "the first differing line is shown" 1 '-int  add(int a,int b){'

# The schemas' references, read by the built tablegen: a misspelt table or column in a `ref` is
# refused with its schema file and line.
schema_tree() {
  base_tree "$t"; mkdir -p "$t/config/schema"
  cat >"$t/config/schema/units.schema" <<'EOF'
table 1 Skill
  key id
  0 id int32
end

table 2 Hero
  key id
  0 id    int32
  1 Skill int32 ref Skill or 0
end
EOF
}
if [ -n "$tablegen" ]; then
  options=(--tablegen "$tablegen")
  schema_tree; expect "schemas whose references exist pass" 0
  schema_tree; sed -i 's/ref Skill or 0/ref Skil or 0/' "$t/config/schema/units.schema"
  expect "a misspelt schema reference is named with its file and line" 1 \
    'config/schema/units.schema:9: Hero.Skill: ref Skil names no table of the schemas'
  schema_tree; sed -i 's/ref Skill or 0/ref Skill.ids or 0/' "$t/config/schema/units.schema"
  expect "a misspelt referenced column is named" 1 'Hero.Skill: ref Skill.ids: table Skill has no column ids'
  options=()
else
  echo "skipped: the schema cases (no --tablegen BIN given)"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-rules self-test: $failures case(s) failed"
  exit 1
fi
echo "check-rules self-test: all cases passed"
