#!/usr/bin/env bash
# Checks the rules that keep the tree's shape, over every source file:
#   - the layer table scripts/layers.txt (what each folder may include, managers never including a
#     panel's header, libraries linked only by the folders that may link them);
#   - the determinism list scripts/determinism.txt (what the battle code may not use);
#   - no static std::function outside base/, engine/, the tests, benchmarks and tools: a hook is an
#     interface installed on the instance that calls it (DESIGN.md), never a process-wide slot;
#   - one formatting: every source as the tree's .clang-format writes it (Debian's clang-format);
#   - with --tablegen, the table schemas (config/schema/*.schema) as tablegen reads them: a `ref`
#     to a table or column that does not exist is named with its schema file and line.
# Prints every breach as "file:line: ..." and exits with 1 when there is one.
#
#   scripts/check-rules.sh [--root DIR]   check another tree (with its own scripts/*.txt)
#   scripts/check-rules.sh --tablegen BIN  also read the schemas with the built tablegen BIN
#   scripts/check-rules.sh --self-test    check the checker on small trees made for it (with
#                                         --tablegen BIN, its schema cases too)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

self_test=0
tablegen=
while (($#)); do
  case "$1" in
    --root) root=$(cd "$2" && pwd); shift 2 ;;
    --tablegen) tablegen=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --self-test) self_test=1; shift ;;
    *) echo "usage: scripts/check-rules.sh [--root DIR] [--tablegen BIN] [--self-test]" >&2; exit 2 ;;
  esac
done

if [ "$self_test" -eq 1 ]; then
  exec "$here/check-rules-selftest.sh" "$here/check-rules.sh" "$tablegen"
fi

cd "$root"
layers=scripts/layers.txt
determinism=scripts/determinism.txt
for f in "$layers" "$determinism"; do
  [ -f "$f" ] || { echo "check-rules: $root/$f is missing" >&2; exit 2; }
done

# Every source and every file of the tree (to resolve includes), build folders left out.
files=$(mktemp)
sources=$(mktemp)
includes=$(mktemp)
cmakes=$(mktemp)
gen_out=$(mktemp -d)
trap 'rm -rf "$files" "$sources" "$includes" "$cmakes" "$gen_out"' EXIT
find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort >"$files"
grep -E '\.(h|hpp|cpp)$' "$files" >"$sources" || true
grep -E '(^|/)CMakeLists\.txt$' "$files" >"$cmakes" || true
if [ -s "$sources" ]; then
  # file:line:text of each quoted include, one per line.
  tr '\n' '\0' <"$sources" | xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' >"$includes" || true
fi

status=0

# ---- the layer table ----
awk -v table="$layers" -v filelist="$files" -v sourcelist="$sources" -v cmakelist="$cmakes" '
function trim(s) { sub(/^[[:space:]]+/, "", s); sub(/[[:space:]]+$/, "", s); return s }
function fail(where, what) { print where ": " what; bad = 1 }
# Expands @groups in a list of words.
function expand(list,    n, w, i, out) {
  n = split(list, w, /[[:space:]]+/); out = ""
  for (i = 1; i <= n; i++) {
    if (w[i] == "" || w[i] == "-") continue
    if (substr(w[i], 1, 1) == "@") {
      if (!(substr(w[i], 2) in groups)) { fail(table, "unknown group " w[i]); continue }
      out = out " " groups[substr(w[i], 2)]
    } else out = out " " w[i]
  }
  return trim(out)
}
function under(path, folder) { return path == folder || index(path, folder "/") == 1 }
# The row of a path: the longest row folder that holds it ("" for none).
function rowof(path,    r, best) {
  best = ""
  for (r in allow) if (under(path, r) && length(r) > length(best)) best = r
  return best
}
# Whether a source of row `from` may include `path` (of row `to`).
function allowed(from, to, path,    n, w, i) {
  if (from == to) return 1
  n = split(allow[from], w, " ")
  for (i = 1; i <= n; i++) if (substr(w[i], 1, 1) == "!" && under(path, substr(w[i], 2))) return 0
  for (i = 1; i <= n; i++) if (w[i] == "*" || under(path, w[i])) return 1
  return 0
}
function dirname(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "" }
function basename(p) { sub(/.*\//, "", p); return p }
# Folds "a/./b" and "a/x/../b".
function normal(p,    n, w, i, k, out, s) {
  n = split(p, w, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (w[i] == "" || w[i] == ".") continue
    if (w[i] == ".." && k > 0 && s[k] != "..") { k--; continue }
    s[++k] = w[i]
  }
  out = ""; for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") s[i]
  return out
}
function resolve(file, inc,    d, c) {
  d = dirname(file)
  c = normal((d == "" ? "" : d "/") inc); if (c in exists) return c
  c = normal(inc); if (c in exists) return c
  if (under(file, "tests") || under(file, "bench")) { if (normal("tests/" inc) in exists) return normal("tests/" inc) }
  return normal(inc)  # a generated header: named from the source root
}
function ismanager(file) { return basename(file) ~ /(Manager|System)\.(h|hpp|cpp)$/ }
function ispanel(path,    b) {
  b = basename(path)
  if ((b == "UIController.h" || b == "UIModelController.h") && under(path, "core")) return 0
  return b ~ /Controller\.h$/ || path ~ /(^|\/)panels\//
}
BEGIN {
  while ((getline line < table) > 0) {
    ++ln
    sub(/#.*/, "", line); line = trim(line)
    if (line == "") continue
    colon = index(line, ":")
    if (colon == 0) { fail(table ":" ln, "expected FOLDER: ALLOWED..."); continue }
    head = trim(substr(line, 1, colon - 1)); rest = trim(substr(line, colon + 1))
    if (head ~ /^group /) { groups[trim(substr(head, 7))] = expand(rest); continue }
    if (head ~ /^links /) { links[trim(substr(head, 7))] = expand(rest); continue }
    if (head ~ /^except /) { except[trim(substr(head, 8)) " " rest] = 1; continue }
    if (head in allow) fail(table ":" ln, head " has two rows")
    allow[head] = expand(rest)
  }
  if (ln == 0) fail(table, "cannot read the table")
  while ((getline line < filelist) > 0) exists[line] = 1
  while ((getline line < sourcelist) > 0) if (rowof(line) == "") fail(line, "is in no row of " table)
  # Libraries linked only by their users.
  while ((getline cm < cmakelist) > 0) {
    from = rowof(dirname(cm)); text = ""; depth = 0; lno = 0
    while ((getline line < cm) > 0) {
      ++lno
      sub(/#.*/, "", line)
      if (depth == 0 && line ~ /(client_library|target_link_libraries)[[:space:]]*\(/) { depth = 1; start = lno; text = "" }
      if (depth) {
        text = text " " line
        if (line ~ /\)/) {
          depth = 0
          gsub(/[()]/, " ", text)
          n = split(text, w, /[[:space:]]+/)
          for (lib in links) {
            name = lib; gsub(/\//, "_", name)
            if (from == "" || under(from, lib)) continue
            for (i = 1; i <= n; i++) {
              if (w[i] != name) continue
              ok = 0; m = split(links[lib], u, " ")
              for (j = 1; j <= m; j++) if (under(from, u[j])) ok = 1
              if (!ok) fail(cm ":" start, "links " lib "/, which only " links[lib] " may link")
            }
          }
        }
      }
    }
    close(cm)
  }
}
{
  # file:line:  #include "path"
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); lineno = rest; sub(/:.*/, "", lineno)
  match($0, /"[^"]+"/); inc = substr($0, RSTART + 1, RLENGTH - 2)
  path = resolve(file, inc)
  where = file ":" lineno
  if ((file " " path) in except) next
  if (ismanager(file) && ispanel(path)) fail(where, "a manager includes the panel header " path)
  from = rowof(file); to = rowof(path)
  if (from == "") next  # reported above
  if (to == "") { fail(where, "includes " inc ", which is in no row of " table); next }
  if (!allowed(from, to, path)) fail(where, from "/ may not include " to "/ (" path ")")
}
END { exit bad }
' "$includes" || status=1

# ---- the determinism list ----
folders=()
forbid=()
lookup=()
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    ''|'#'*) ;;
    folders:*) read -r -a folders <<<"${line#folders:}" ;;
    forbid:*) p="${line#forbid:}"; forbid+=("${p# }") ;;
    forbid-iterating:*) p="${line#forbid-iterating:}"; lookup+=("${p# }") ;;
    *) echo "$determinism: cannot read: $line"; status=1 ;;
  esac
done <"$determinism"
present=()
for d in "${folders[@]}"; do [ -d "$d" ] && present+=("$d"); done
if ((${#present[@]})); then
  scan=(grep -RnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='CMakeLists.txt')
  for p in "${forbid[@]}"; do
    if hits=$("${scan[@]}" -e "$p" "${present[@]}"); then
      while IFS= read -r h; do echo "$h   (battle code must stay deterministic: $p)"; done <<<"$hits"
      status=1
    fi
  done
  for p in "${lookup[@]}"; do
    if hits=$("${scan[@]}" -e "$p" "${present[@]}" | grep -v 'determinism: lookup only'); then
      while IFS= read -r h; do
        echo "$h   (iteration order is not deterministic: $p; mark a pure lookup \"determinism: lookup only\")"
      done <<<"$hits"
      status=1
    fi
  done
fi

# ---- no static hook slots ----
if [ -s "$sources" ]; then
  if hits=$(grep -vE '^(base|engine|tests|bench|tools)/' "$sources" | tr '\n' '\0' |
    xargs -0 -r grep -HnE 'static[[:space:]]+(inline[[:space:]]+)?(const[[:space:]]+)?std::function[[:space:]]*<'); then
    while IFS= read -r h; do
      echo "$h   (a static std::function is a process-wide hook: install an interface on the instance instead)"
    done <<<"$hits"
    status=1
  fi
fi

# ---- one formatting ----
# A source that differs from what clang-format makes of it is named, with its first differing
# lines; `clang-format -i FILE` mends it.
if [ -f .clang-format ] && [ -s "$sources" ]; then
  command -v clang-format >/dev/null || { echo "check-rules: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 2; }
  # One short line per differing file, so parallel writers cannot interleave within a line. A
  # batch is first checked by one clang-format (--dry-run fails on any file it would change), a
  # sixth of the processor time of two processes per file; only a failing batch is compared file
  # by file.
  differing=$(tr '\n' '\0' <"$sources" | xargs -0 -r -n 32 -P "$(nproc)" sh -c \
    'clang-format --style=file --dry-run --Werror "$@" >/dev/null 2>&1 ||
     for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' sh | LC_ALL=C sort)
  if [ -n "$differing" ]; then
    shown=0
    while IFS= read -r f; do
      shown=$((shown + 1))
      if [ "$shown" -le 20 ]; then
        echo "$f: differs from .clang-format (clang-format -i $f); first differing lines:"
        clang-format --style=file "$f" | diff -u "$f" - | sed -n '3,14p' | sed 's/^/    /' || true
      fi
    done <<<"$differing"
    [ "$shown" -gt 20 ] && echo "... and $((shown - 20)) more files that differ from .clang-format"
    status=1
  fi
fi

# ---- the schemas' references ----
# tablegen refuses a schema whose `ref` names a table or column that does not exist (the build
# stops on it too); its one line names the schema file and line.
if [ -n "$tablegen" ]; then
  [ -x "$tablegen" ] || { echo "check-rules: tablegen $tablegen is not a program" >&2; exit 2; }
  schemas=$(grep -E '^config/schema/[^/]+\.schema$' "$files" || true)
  if [ -n "$schemas" ]; then
    # shellcheck disable=SC2086 # schema paths hold no spaces
    if ! refused=$("$tablegen" writer "$gen_out/out" $schemas 2>&1); then
      echo "${refused#tablegen: }"
      status=1
    fi
  fi
fi

exit "$status"
