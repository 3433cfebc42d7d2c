#!/usr/bin/env bash
# The whole test suite: installs what is missing, checks the layer table and the determinism list,
# builds, checks the client libraries' writable statics (scripts/check-statics.sh), runs every test
# and the battle gate (scripts/battle-gate.sh), then does the same under
# AddressSanitizer + UndefinedBehaviorSanitizer (its build made behind the release tests, on the
# processors they leave idle, its gate behind its tests), then runs each fuzz target briefly.
# Beside the sanitizer tests, the connection's tests (net/, server/) and a few other threads' tests
# under ThreadSanitizer: a build of only those targets, made behind the others on the processors
# they leave idle.
# Options: --quick (the normal build only), --no-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

quick=0
fuzz=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --no-fuzz) fuzz=0 ;;
    *) echo "usage: scripts/test.sh [--quick] [--no-fuzz]" >&2; exit 2 ;;
  esac
done

./scripts/setup.sh

jobs=${JOBS:-$(nproc)}
# The compiler cache (when ccache is installed) keeps to 2 GB where the machine left its size at
# the default: the instrumented builds' objects would fill 5 GB of a CI machine's disk.
if command -v ccache >/dev/null && [ -z "${CCACHE_MAXSIZE:-}" ] && [ "$(ccache -k max_size 2>/dev/null)" = 5.0G ]; then
  export CCACHE_MAXSIZE=2G
fi
export CTEST_OUTPUT_ON_FAILURE=1

# Each stage ends with its wall time and the processor time of everything it ran (compilers,
# tests, tools), so that a slow stage shows where it is slow. `times` runs in this shell (not in a
# command substitution, whose children are not ours).
times_file=$(mktemp)
logs=$(mktemp -d)
background_pids=()
# Keeps the run's exit status: a background group that already ended fails its kill.
test_tmp=""
trap 'rc=$?; rm -rf "$times_file" "$logs" ${test_tmp:+"$test_tmp"}; for p in "${background_pids[@]}"; do kill -- -"$p" 2>/dev/null || true; done
  exit $rc' EXIT
children_cpu() {
  times >"$times_file"
  awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
                 printf "%.1f", t }' "$times_file"
}
stage_name=""
stage_wall=$SECONDS
stage_cpu=0
stage() {
  local cpu
  children_cpu >"$times_file.cpu"
  cpu=$(cat "$times_file.cpu")
  rm -f "$times_file.cpu"
  if [ -n "$stage_name" ]; then
    echo "-- $stage_name: $((SECONDS - stage_wall)) s wall, $(awk -v a="$cpu" -v b="$stage_cpu" \
      'BEGIN { printf "%.0f", a - b }') s processor"
  fi
  stage_name=$1
  stage_wall=$SECONDS
  stage_cpu=$cpu
  if [ -n "$1" ]; then echo "== $1"; fi
}

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCLIENT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
test_suite() {
  ctest --test-dir "$1" -j "$jobs" --timeout 300
}

# background <niceness> <name> <command...>: runs the command behind the script at that niceness,
# its output kept in $logs/<name>.log, its process group's id in background_pid. In a process group
# of its own, so that an earlier failure stops it too (the trap above). Its processor time counts
# in the stage during which it ends (when this shell reaps it).
background() {
  local niceness=$1 name=$2; shift 2
  set -m
  (
    renice -n "$niceness" -p "$BASHPID" >/dev/null 2>&1 || true
    "$@"
  ) </dev/null >"$logs/$name.log" 2>&1 &
  background_pid=$!
  set +m
  background_pids+=("$background_pid")
}
# finish <pid> <name>: waits for a background command and prints its output; a failure ends the run.
finish() {
  local rc=0
  wait "$1" || rc=$?
  cat "$logs/$2.log"
  if [ "$rc" -ne 0 ]; then
    echo "-- $2 failed" >&2
    exit 1
  fi
}

stage "layer table and determinism list (scripts/layers.txt, scripts/determinism.txt)"
./scripts/check-rules.sh --self-test >/dev/null || ./scripts/check-rules.sh --self-test
./scripts/check-rules.sh

# The libraries are compiled in batches here too (CLIENT_UNITY_LIBRARIES): two thirds of this
# stage's compile time was the libraries' files one by one. scripts/run.sh batches them the same
# way; a build may also compile them alone: the gate below proves the battle's results the same.
# Without the battle's link-time optimisation (CLIENT_LTO): each program linked with it would
# optimise the battle again; the gate proves the results the same.
stage "tests (release)"
build_suite build/release -DCMAKE_BUILD_TYPE=Release -DCLIENT_UNITY_LIBRARIES=ON -DCLIENT_PCH=ON -DCLIENT_LTO=OFF
# The process-wide state of the client's libraries, read from their symbol tables: a writable
# static outside the allow-list (scripts/statics-allow.txt) fails here, before the tests.
./scripts/check-statics.sh --self-test >/dev/null || ./scripts/check-statics.sh --self-test
./scripts/check-statics.sh build/release

if [ "$quick" -eq 0 ]; then
  # The sanitizer stage's build (see that stage) starts now, behind this stage's tests and gate: at
  # a lower priority, it takes the processors they leave idle (their tests waiting on sockets and
  # timers, the gate's last long battles) and yields them as soon as they want them. Beside it the
  # thread sanitizer stage's build (see that stage), lower still, with half the jobs: after this
  # stage it takes what the sanitizer stage leaves idle (its build's last narrow steps and links,
  # its tests' waits, its gate's last long battles).
  # One instrumented build serves the sanitizer tests and the fuzz targets. clang compiles it
  # (libFuzzer needs it, and it builds this tree much faster than g++ at -O0); without clang the
  # sanitizer tests still run under g++ and fuzzing is skipped.
  # Its libraries are compiled in batches (CLIENT_UNITY_LIBRARIES): the sanitizers' instrumentation
  # makes each unit slow to compile, a batch shares it.
  # Its libraries are shared libraries (CLIENT_SHARED_LIBRARIES): linked statically, each test
  # program held its own instrumented copy of them, 18 GB in all.
  # Its tests run 16 to a process (CLIENT_TEST_SHARD_SIZE, GoogleTest's sharding): each of these
  # processes spends about half a second of processor time before its first test and after its
  # last (the loader relocating the instrumented shared libraries, the leak check at exit), which
  # one process per test paid about 3,000 times.
  sanitize_opts=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCLIENT_SANITIZE=ON
    -DCLIENT_BENCHMARKS=OFF -DCLIENT_UNITY_LIBRARIES=ON -DCLIENT_SHARED_LIBRARIES=ON -DCLIENT_PCH=ON
    -DCLIENT_TEST_SHARD_SIZE=16)
  # lld links its libraries and programs in a quarter of the system linker's processor time.
  command -v ld.lld >/dev/null && sanitize_opts+=(-DCLIENT_LLD=ON)
  use_fuzz=0
  use_clang=0
  if command -v clang++ >/dev/null; then
    use_clang=1
    [ "$fuzz" -eq 1 ] && ls tests/fuzz/*.cpp >/dev/null 2>&1 && use_fuzz=1
  fi
  sanitize_opts+=(-DCLIENT_FUZZ=$([ $use_fuzz -eq 1 ] && echo ON || echo OFF))
  # Run in a subshell by background: the compiler choice stays there.
  build_sanitize() {
    [ "$use_clang" -eq 0 ] || export CC=clang CXX=clang++
    build_suite build/sanitize "${sanitize_opts[@]}"
  }
  background 10 "sanitizer build" build_sanitize
  sanitize_build=$background_pid

  # The network thread and the main thread share the socket's buffers: ThreadSanitizer checks the
  # connection's tests (see that stage), built at -O0 (quicker to compile; the tests are short).
  # Also the outside services' pattern and the Android stand-in: answers and messages from other
  # threads, the phone's UI thread; and base's, whose line queue carries the client log's and the
  # engine-log capture's lines from pool threads to the main thread (the managers' own program
  # would instrument them all); and the push components, whose SDK hands them tokens and messages
  # from its own threads (services/push/, a library below the managers for this).
  # The sample data and the test server's program (which the server's tests run as a child) are
  # the release build's: built here they would take the whole client with them.
  tsan_targets=(test_net_connection test_net test_server test_services_sdk test_services_android test_services_push
    test_base)
  build_tsan() {
    [ "$use_clang" -eq 0 ] || export CC=clang CXX=clang++
    cmake -S . -B build/tsan -G Ninja -DCLIENT_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
      -DCLIENT_TSAN=ON -DCLIENT_BENCHMARKS=OFF -DCLIENT_UNITY_LIBRARIES=ON -DCLIENT_PCH=ON -DCLIENT_SHARED_LIBRARIES=ON \
      -DCLIENT_SAMPLE_DATA="$root/build/release/sample" \
      -DCLIENT_TESTSERVER="$root/build/release/tools/testserver/testserver" >/dev/null
    cmake --build build/tsan -j $((jobs > 1 ? jobs / 2 : 1)) --target "${tsan_targets[@]}"
  }
  background 19 "thread sanitizer build" build_tsan
  tsan_build=$background_pid
fi
# The tests remove every file and folder they make: the release tests run with a temporary folder
# of their own (TMPDIR, which the tests' folders and their children's follow), and whatever is in
# it after them was left by a test. Other processes on the machine keep to the system's folder, so
# nothing of theirs is taken for the tests'.
test_tmp=$(mktemp -d)
TMPDIR=$test_tmp test_suite build/release
left=$(find "$test_tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
if [ -n "$left" ]; then
  echo "-- the release tests left $(printf '%s\n' "$left" | wc -l) entries in their temporary folder:" >&2
  printf '%s\n' "$left" | head -n 40 >&2
  exit 1
fi
rm -rf "$test_tmp"
test_tmp=""

# The determinism gate: every sample set-up played and verified by its replays, release seeds
# 1..10, whose final hashes must be the committed ones (data/sample/battles/expected-hashes.txt), so
# a change meant to leave battles alone is proven to; the sanitizer build below plays seeds 1..2 and
# must give the same final hashes. A change that is meant to change battles rewrites the file:
#   scripts/battle-gate.sh build/release 10 data/sample/battles/expected-hashes.txt
stage "battle gate (release)"
JOBS=$jobs ./scripts/battle-gate.sh build/release "${GATE_SEEDS:-10}" build/release/gate-hashes.txt 1 \
  data/sample/battles/expected-hashes.txt

if [ "$quick" -eq 0 ]; then
  # The sanitizer build's gate and the thread sanitizer's programs run beside its tests, each
  # one's output printed after them in a fixed order. The gate, at a lower priority, takes the
  # processors that the tests leave idle (their waits on sockets, timers and the real-time PvP
  # match, the last long shards) and yields them as soon as the tests want them; it ends after the
  # fuzz runs below, or waits for them to end: its battles are work, not time, and the fuzz runs
  # are time. The thread sanitizer's programs keep the tests' priority: their connection tests wait
  # for replies, which a starved process could miss.
  # At -O0 under the sanitizers a long battle takes about a minute and a half; the replays are
  # compared every 30th frame (a divergence is narrowed to its first frame).
  # ThreadSanitizer checks the connection's tests only, so that its build stays short: it builds
  # only their programs and what they link (not the managers, panels or client). That build began
  # after the release build (see there) and has ended by now in practice.
  stage "tests (address + undefined behaviour sanitizers), beside them their battle gate and the connection tests (thread sanitizer)"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  finish "$sanitize_build" "sanitizer build"
  background 10 "sanitizer battle gate" env JOBS="$jobs" ./scripts/battle-gate.sh \
    build/sanitize "${GATE_SANITIZE_SEEDS:-2}" build/sanitize/gate-hashes.txt 30 build/release/gate-hashes.txt
  sanitize_gate=$background_pid
  finish "$tsan_build" "thread sanitizer build"
  declare -A tsan_runs
  for t in "${tsan_targets[@]}"; do
    background 0 "$t" env TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "build/tsan/tests/$t" --gtest_brief=1
    tsan_runs[$t]=$background_pid
  done
  test_suite build/sanitize
  tsan_failed=0
  for t in "${tsan_targets[@]}"; do
    echo "-- $t"
    rc=0
    wait "${tsan_runs[$t]}" || rc=$?
    cat "$logs/$t.log"
    if [ "$rc" -ne 0 ]; then
      echo "-- $t failed" >&2
      tsan_failed=1
    fi
  done
  [ "$tsan_failed" -eq 0 ]

  if [ "$use_fuzz" -eq 1 ]; then
    # The targets run side by side (each is one process on one core), at most 8 at a time so their
    # memory stays bounded; each one's last lines are printed in a fixed order afterwards, and the
    # whole log of any that failed.
    fuzz_jobs=$(( jobs < 8 ? jobs : 8 ))
    stage "fuzz targets (short runs, $fuzz_jobs at a time)"
    fuzz_logs=$(mktemp -d)
    run_fuzz() {
      local src=$1 t corpus work rc=0
      t=fuzz_$(basename "$src" .cpp)
      corpus="$root/tests/fuzz/corpus/${t#fuzz_}"
      work=$(mktemp -d)
      [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
      "build/sanitize/tests/fuzz/$t" -max_total_time="${FUZZ_SECONDS:-10}" -rss_limit_mb=2048 \
        -print_final_stats=0 "$work" >"$fuzz_logs/$t.log" 2>&1 || rc=$?
      rm -rf "$work"
      echo "$rc" >"$fuzz_logs/$t.rc"
    }
    export -f run_fuzz
    export root fuzz_logs
    printf '%s\n' tests/fuzz/*.cpp | xargs -P "$fuzz_jobs" -I{} bash -c 'run_fuzz "$1"' _ {}
    fuzz_failed=0
    for src in tests/fuzz/*.cpp; do
      t=fuzz_$(basename "$src" .cpp)
      echo "-- $t"
      if [ "$(cat "$fuzz_logs/$t.rc" 2>/dev/null || echo missing)" = 0 ]; then
        tail -n 3 "$fuzz_logs/$t.log"
      else
        cat "$fuzz_logs/$t.log" 2>/dev/null || true
        echo "-- $t failed" >&2
        fuzz_failed=1
      fi
    done
    rm -rf "$fuzz_logs"
    [ "$fuzz_failed" -eq 0 ]
  fi

  stage "battle gate (address + undefined behaviour sanitizers): the rest of it"
  finish "$sanitize_gate" "sanitizer battle gate"
fi
stage ""
echo "== all test stages passed"
