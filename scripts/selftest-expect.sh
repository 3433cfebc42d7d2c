# The checkers' self-tests share this (sourced): `expect_run NAME EXIT_CODE TEXT COMMAND...` runs
# the command and compares its exit code, and its output with TEXT (a fixed text that must
# appear; "" for none), printing "ok: NAME" or "FAIL: ..." with the output, counted in $failures.
failures=0
expect_run() {
  local name=$1 want=$2 text=$3 out rc
  shift 3
  set +e
  out=$("$@" 2>&1)
  rc=$?
  set -e
  if [ "$rc" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL: $name (exit $rc, wanted $want${text:+ and \"$text\"})"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
