#!/usr/bin/env bash
# Runs the whole test suite several times in a row, 16 tests at a time,
# while a second copy of the suite runs beside it, so that a test that
# waits for a time instead of for the state it checks shows up. Heavy: run
# it by hand on an otherwise idle machine, never in CI.
#
#   scripts/stress-tests.sh [rounds] [build folder]     (default: 5 build)
#
# It prints each round's result and, at the end, how many rounds passed and
# which tests failed in which round. Logs go to <build>/stress/.
set -u

rounds=${1:-5}
build=$(cd "${2:-build}" && pwd) || { echo "no build folder" >&2; exit 2; }
logs="$build/stress"
mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# The second copy: the suite again and again until the rounds are over, in a
# folder of its own for ctest's logs, in its own process group.
load_dir=$(mktemp -d)
setsid bash -c '
  while :; do
    ctest --test-dir "$1" -j16 --output-log "$2/load.log" >/dev/null 2>&1
  done' _ "$build" "$load_dir" &
load=$!
stop_load() { kill -- "-$load" 2>/dev/null; wait "$load" 2>/dev/null; rm -rf "$load_dir"; }
trap stop_load EXIT

passed=0
failures=()
for ((i = 1; i <= rounds; i++)); do
  log="$logs/round-$i.log"
  if ctest --test-dir "$build" -j16 --output-on-failure --output-log "$log.ctest" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "round $i: all passed"
  else
    failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log" | sort -u | tr '\n' ' ')
    failures+=("round $i: $failed")
    echo "round $i: failed: $failed"
  fi
done

echo "$passed of $rounds rounds passed (ctest -j16 beside a second copy of the suite)"
for f in "${failures[@]}"; do echo "  $f"; done
[ "$passed" -eq "$rounds" ]
