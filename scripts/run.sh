#!/usr/bin/env bash
# The main job: installs what is missing, builds into build/release and runs one mode.
#   battle (the default): first the client's start-up as in `client`; then builds battlerun and
#     the sample data, plays one seed of each sample campaign set-up and the robot PvP pair, saves
#     each run under build/release/runs/ and replays it from the saved files. Exit code 1 when the
#     start-up fails or a replay diverges.
#   client [ARGS]: the whole start-up against the local test server: tools/testserver runs as a
#     separate process on free ports of 127.0.0.1 (new players get data/sample/player/sample.json),
#     the client (channel 1, fresh saves, on a copy of the sample set whose "server_conf.json" and
#     data list point at that server) presses enter-game, prints each stage and the loaded player,
#     then plays the first campaign check point with the automatic player, printing the panels as
#     they open and the side's end line, and ends at the result screen the server's answer to the
#     battle's end opens. A start-up that cannot go on exits 1 at once naming the stage and its last
#     failure line; past the time limit (--timeout S, default 60, for the start-up and again for the
#     battle) it exits 1 the same way. With --save DIR the server keeps its accounts and players in
#     DIR/testserver/, so the next run with DIR logs in as the same player. With `--gm LINE`
#     (repeatable) the client runs the lines through the developer console after the start-up
#     instead of the battle, printing each line, what it printed and its log lines, and exits 2 at
#     a line that fails, names no command or does nothing (--auto: the battle they start is played
#     by the automatic player). With --fixed-clock the client's frames are one frame apart on its
#     engine clock and the server's clock stands still, so that two runs end alike; --save-battle DIR
#     keeps the battle for `battlerun replay DIR --from sproto`; --play takes a finger's commands
#     instead of the battle (README). The client's log goes to standard error. The server stops at
#     the end.
#   play [SCRIPT] [ARGS]: a new player's journey (data/sample/journey/new-player.play unless SCRIPT
#     is given): the client as in `client`, against a test server whose new players start as
#     data/sample/player/new.json and whose clock runs a day ahead (testserver --days 1),
#     plays the script's finger commands (`client --play --script SCRIPT`), printing each line,
#     each panel as it opens and closes, and each request and answer by name; exit code 0 at the
#     script's end, 1 at a command that fails, 2 at a line that is no command.
#   pvp [ARGS]: one test server and two clients that play one PvP match to its end (the relay
#     fast, every 20 ms), printing each side's result and final hash as each client saw it and
#     whether the clients agree; exit code 0 when they do.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=battle
if [ "$#" -gt 0 ]; then
  case "$1" in
    battle|client|play|pvp) mode=$1; shift ;;
    -h|--help)
      sed -n '2,33p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    *) echo "usage: scripts/run.sh [battle | client [--timeout S] [CLIENT ARGS] | play [SCRIPT] [CLIENT ARGS] | pvp [CLIENT ARGS]]" >&2; exit 2 ;;
  esac
fi
./scripts/setup.sh
# The libraries compiled in batches with precompiled headers, as the test command builds them; the
# battle's link-time optimisation (CLIENT_LTO) stays as a developer's build has it.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCLIENT_UNITY_LIBRARIES=ON -DCLIENT_PCH=ON >/dev/null
jobs=${JOBS:-$(nproc)}

work=
server_pid=
# More options of the test server (the play mode's day ahead).
server_more=()
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=
  if [ -n "$work" ]; then rm -rf "$work"; fi
  work=
}
trap cleanup EXIT

# Starts the test server on free ports of 127.0.0.1 with the options given ($work/server.out gets
# its address lines) and sets $game and $web; returns 1 when it did not start.
start_server() {
  build/release/tools/testserver/testserver --port 0 --data build/release/sample \
    --new-player "${new_player:-data/sample/player/sample.json}" "$@" >"$work/server.out" &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q '^web ' "$work/server.out" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  game=$(sed -n 's/^game //p' "$work/server.out")
  web=$(sed -n 's/^web //p' "$work/server.out")
  if [ -z "$game" ] || [ -z "$web" ]; then echo "run: the test server did not start" >&2; return 1; fi
  echo "run: test server game side $game, web side $web"
}

# A copy of the sample set in folder $1 whose "server_conf.json" points at the test server, and
# whose data list downloads from the server's own web side (so that a damaged package file is
# fetched again from there).
make_package() {
  cp -r build/release/sample "$1" || return 1
  sed -i "s#\"root_url\": *\"[^\"]*\"#\"root_url\": \"$web/data/\"#" "$1/data_list.dat" || return 1
  cat >"$1/server_conf.json" <<CONF
{"ServerPartition": [{"id": 1, "servers": [1], "Channels": [1], "CheckVersion": "$web/check", "JumpIP": 1,
  "PartitionName": "Local", "Stage": "release"}]}
CONF
}

# The client's start-up to Finished against a test server of its own; returns the client's code.
run_client() {
  # Called where a failure does not stop the script: each step says so itself.
  cmake --build build/release -j "$jobs" --target client testserver sample_data || return 1
  work=$(mktemp -d) || return 1
  # With --save DIR the server keeps its accounts and players beside the saves, so that the next
  # run with the same folder logs in as the same player. A client on the fixed frame clock meets a
  # server whose clock stands still: the run repeats.
  local server_args=() prev= arg
  for arg in "$@"; do
    case "$prev" in
      --save) mkdir -p "$arg/testserver" && server_args+=(--accounts "$arg/testserver/accounts.json" --players "$arg/testserver/players.json") ;;
    esac
    case "$arg" in
      --save=*) local dir=${arg#--save=}; mkdir -p "$dir/testserver" && server_args+=(--accounts "$dir/testserver/accounts.json" --players "$dir/testserver/players.json") ;;
      --fixed-clock) server_args+=(--clock 1767225600) ;;
    esac
    prev=$arg
  done
  start_server "${server_args[@]}" ${server_more[@]+"${server_more[@]}"} || return 1
  make_package "$work/package" || return 1
  # Console lines, a PvP match or the play mode take the battle's place.
  local rc=0 after=--battle
  for arg in "$@"; do
    case "$arg" in --gm|--gm=*|--pvp|--play) after= ;; esac
  done
  build/release/app/client --data "$work/package" --channel 1 --enter --language en --server "$game" \
    --address-service "$web/ip" --boot $after "$@" || rc=$?
  cleanup
  return $rc
}

# One test server and two clients playing one PvP match to its end; exit 0 when both clients saw
# the same final state of each side.
run_pvp() {
  cmake --build build/release -j "$jobs" --target client testserver sample_data || return 1
  work=$(mktemp -d) || return 1
  # A match that both sides survive ends in a draw after the map's waves six times over (about
  # 18,000 logic frames, 20 minutes at the relay's usual 0.2 s net frame): the relay's net frames go out
  # every 20 ms, as fast as the clients' catch-up speed follows them.
  start_server --pvp-tick "${PVP_TICK_MS:-20}" || return 1
  local side pids=() rc=0
  for side in a b; do
    make_package "$work/package-$side" || return 1
    build/release/app/client --data "$work/package-$side" --channel 1 --enter --language en --server "$game" \
      --address-service "$web/ip" --boot --pvp --timeout "${PVP_TIMEOUT:-600}" --pvp-state "$work/$side.state" \
      "$@" >"$work/$side.out" 2>"$work/$side.err" &
    pids+=($!)
  done
  echo "run: two clients asked for a match (their logs: standard error, kept in $work/a.err and b.err until the end)"
  local codes=()
  for side in 0 1; do
    local code=0
    wait "${pids[$side]}" || code=$?
    codes+=("$code")
  done
  for side in a b; do
    echo "== client $side"
    grep -E '^client: (player id|pvp )' "$work/$side.out" || true
    grep -E '^client: ' "$work/$side.err" || true
  done
  if [ "${codes[0]}" -ne 0 ] || [ "${codes[1]}" -ne 0 ]; then
    echo "run: the match did not end in both clients (exit codes ${codes[0]} and ${codes[1]})" >&2
    cleanup
    return 1
  fi
  local ra rb
  ra=$(sed -n 's/^client: pvp result //p' "$work/a.out")
  rb=$(sed -n 's/^client: pvp result //p' "$work/b.out")
  [ "$ra" = "$rb" ] && echo "run: both clients saw the result $ra" || { echo "run: the clients saw different results" >&2; rc=1; }
  local uid
  for uid in $(sed -n 's/^client: pvp uid \([0-9]*\) .*/\1/p' "$work/a.out"); do
    local la lb ha hb ma mb
    la=$(grep "^client: pvp uid $uid " "$work/a.out")
    lb=$(grep "^client: pvp uid $uid " "$work/b.out" || true)
    ha=$(sed -n 's/.* hash \([0-9a-f]*\) .*/\1/p' <<<"$la"); hb=$(sed -n 's/.* hash \([0-9a-f]*\) .*/\1/p' <<<"$lb")
    ma=$(sed -n 's/.* match \([0-9a-f]*\)$/\1/p' <<<"$la"); mb=$(sed -n 's/.* match \([0-9a-f]*\)$/\1/p' <<<"$lb")
    if [ -n "$ma" ] && [ "$ma" = "$mb" ]; then
      if [ "$ha" = "$hb" ]; then
        echo "run: side $uid: both clients agree, hash $ha"
      else
        echo "run: side $uid: both clients agree, match hash $ma at the result (the final hashes $ha and $hb differ by what the end sets on each client's own side)"
      fi
    else
      echo "run: side $uid: the clients disagree (match hashes ${ma:-none} and ${mb:-none})" >&2
      rc=1
    fi
  done
  if [ "$rc" -ne 0 ] && [ -f "$work/a.state" ] && [ -f "$work/b.state" ]; then
    echo "run: the first differing state line:" >&2
    diff "$work/a.state" "$work/b.state" | head -n 8 >&2 || true
  fi
  cleanup
  return $rc
}

if [ "$mode" = client ]; then
  rc=0
  run_client "$@" || rc=$?
  exit $rc
fi
if [ "$mode" = play ]; then
  script=data/sample/journey/new-player.play
  if [ "$#" -gt 0 ] && [ "${1#-}" = "$1" ]; then script=$1; shift; fi
  [ -f "$script" ] || { echo "run: no play script $script" >&2; exit 2; }
  # A new player's first entry: the opening guides run; the server's clock a day ahead.
  new_player=data/sample/player/new.json
  rc=0
  server_more=(--days 1)
  run_client --play --script "$(realpath "$script")" --trace-requests "$@" || rc=$?
  exit $rc
fi
if [ "$mode" = pvp ]; then
  rc=0
  run_pvp "$@" || rc=$?
  exit $rc
fi

[ "$#" -eq 0 ] || { echo "usage: scripts/run.sh battle (takes no arguments)" >&2; exit 2; }
echo "== client start-up"
run_client || { echo "run: the client's start-up failed" >&2; exit 1; }
cmake --build build/release -j "$jobs" --target client battlerun sample_data
battlerun=build/release/tools/battlerun/battlerun
runs=build/release/runs
mkdir -p "$runs"
status=0
for setup in data/sample/battles/campaign-*.json data/sample/battles/dungeon-*.json data/sample/battles/pvp-*.json; do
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
