#!/usr/bin/env bash
# Measures the process-wide state of the client's libraries: every writable static object in their
# object files (the symbols in .bss, .data and thread-local sections, weak and unique ones included,
# and the guard variables that mark a function-local or inline static made at first use), read
# from the symbol tables, not from the sources' spelling. Read-only data (.rodata, .data.rel.ro:
# tables of constants, vtables, type information) is left out. Each symbol found must match an
# entry of the allow-list (scripts/statics-allow.txt), where every allowed family stands with its
# reason; any other is printed with the object that holds it, and the check fails.
#
#   scripts/check-statics.sh [--allow FILE] BUILD_DIR   the client's libraries built in BUILD_DIR
#   scripts/check-statics.sh [--allow FILE] --objects FILE...   the given objects or archives
#   scripts/check-statics.sh --list FILE...              prints the symbols found, one a line
#   scripts/check-statics.sh --self-test                 checks the checker on objects it compiles
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
allow=$here/statics-allow.txt

# The client's libraries, as the build names them: what a process running a client holds. The
# battle, the tables, the engine stand-in and base below them are not in it (the battle's state is
# per battle by construction, the engine's static facades act on the one engine).
libraries=(core/libcore.a net/libnet.a net/connection/libnet_connection.a services/sdk/libservices_sdk.a
  services/android/libservices_android.a services/push/libservices_push.a libmanagers.a libpanels.a
  tutorial/content/libtutorial_content.a app/libclient_app.a)

mode=build
inputs=()
while (($#)); do
  case "$1" in
    --allow) allow=$2; shift 2 ;;
    --objects) mode=objects; shift; inputs=("$@"); break ;;
    --list) mode=list; shift; inputs=("$@"); break ;;
    --self-test) exec "$here/check-statics-selftest.sh" "$here/check-statics.sh" ;;
    -*) echo "usage: scripts/check-statics.sh [--allow FILE] BUILD_DIR | --objects FILE... | --list FILE... | --self-test" >&2
      exit 2 ;;
    *) inputs=("$1"); shift ;;
  esac
done

if [ "$mode" = build ]; then
  [ ${#inputs[@]} -eq 1 ] || { echo "check-statics: name the build folder" >&2; exit 2; }
  dir=${inputs[0]}
  inputs=()
  for lib in "${libraries[@]}"; do
    [ -f "$dir/$lib" ] || { echo "check-statics: $dir/$lib is missing (build the client first)" >&2; exit 2; }
    inputs+=("$dir/$lib")
  done
  mode=objects
fi

# symbols FILE...: "symbol<TAB>object" for each writable static object, a guard variable named
# by the static it guards, each pair once.
symbols() {
  local f
  for f in "$@"; do
    LC_ALL=C objdump -t -C "$f" | awk -v file="$f" '
      / file format / { member = $1; sub(/:$/, "", member); next }
      # "addr flags section<TAB>size name"
      index($0, "\t") {
        left = substr($0, 1, index($0, "\t") - 1); right = substr($0, index($0, "\t") + 1)
        n = split(left, w, /[ ]+/); section = w[n]
        if (section !~ /^\.(bss|data|tbss|tdata)/ || section ~ /^\.data\.rel\.ro/) next
        # Only objects (flag O) and thread-local ones; section symbols and files have neither.
        flags = substr(left, 18, 7)
        if (flags !~ /O/ && section !~ /^\.t(bss|data)/) next
        name = right; sub(/^[0-9a-f]+[ ]+/, "", name)
        sub(/^\.hidden /, "", name)
        if (name ~ /^(DW\.ref\.|__)/ || name ~ /^(vtable|VTT|construction vtable|typeinfo|typeinfo name) for /) next
        sub(/^guard variable for /, "", name)
        where = file (member == "" || member == file ? "" : "(" member ")")
        print name "\t" where
      }' | LC_ALL=C sort -u -t "$(printf '\t')" -k1,1
  done
}

if [ "$mode" = list ]; then
  symbols "${inputs[@]}" | cut -f1 | LC_ALL=C sort -u
  exit 0
fi

[ -f "$allow" ] || { echo "check-statics: the allow-list $allow is missing" >&2; exit 2; }
# The allow-list: "family NAME: REASON" opens a family, its reason going on over the lines
# indented by four spaces after it; each line under it indented by two is one extended regular
# expression that a whole symbol must match. Comments start with #.
patterns=$(mktemp)
trap 'rm -f "$patterns"' EXIT
awk -v file="$allow" '
  { line = $0; sub(/[[:space:]]+#.*$/, "", line); if (line ~ /^[[:space:]]*(#|$)/) next }
  line ~ /^family / {
    if (line !~ /^family [^:]+: .*[^[:space:]]/) { print file ":" NR ": a family needs a name and its reason" > "/dev/stderr"; bad = 1 }
    family = line; sub(/^family /, "", family); sub(/:.*/, "", family); entries = 0; next
  }
  line ~ /^    / {
    if (family == "" || entries > 0) { print file ":" NR ": a reason line outside the head of a family" > "/dev/stderr"; bad = 1 }
    next
  }
  line ~ /^  [^ ]/ {
    if (family == "") { print file ":" NR ": an entry outside any family" > "/dev/stderr"; bad = 1; next }
    sub(/^[[:space:]]+/, "", line); sub(/[[:space:]]+$/, "", line)
    entries++
    print family "\t" line; next
  }
  { print file ":" NR ": expected \"family NAME: REASON\" or an indented entry" > "/dev/stderr"; bad = 1 }
  END { exit bad }' "$allow" >"$patterns" || exit 2

found=$(symbols "${inputs[@]}")
refused=$(awk -F '\t' -v patterns="$patterns" '
  BEGIN { while ((getline l < patterns) > 0) { split(l, p, "\t"); re[++n] = "^(" p[2] ")$" } }
  $1 in seen { next }
  { seen[$1] = 1; ok = 0; for (i = 1; i <= n; i++) if ($1 ~ re[i]) { ok = 1; break }
    if (!ok) print $2 ": " $1 }' <<<"$found")
if [ -n "$refused" ]; then
  echo "$refused"
  echo "-- $(wc -l <<<"$refused") writable statics outside $allow: per-client state belongs to an instance" \
    "(a manager, the root, an engine service, the saves); a process-wide family goes into the allow-list with its reason"
  exit 1
fi
exit 0
