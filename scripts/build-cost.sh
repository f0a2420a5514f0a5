#!/usr/bin/env bash
# Measures a clean configure and build in a temporary folder: wall time, CPU
# time of all compiler and linker processes, and the ten slowest build steps.
#   bash scripts/build-cost.sh [jobs] [extra cmake arguments...]
# ccache is switched off so that the figure is that of a fresh machine.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-$(nproc)}"
shift || true
dir="$(mktemp -d /tmp/quelvo-build-cost.XXXXXX)"
trap 'rm -rf "$dir"' EXIT
export CCACHE_DISABLE=1
start=$(date +%s.%N)
cmake -S "$src" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" --parallel "$jobs" >"$dir.build.log" 2>&1 || { tail -50 "$dir.build.log"; exit 1; }
end=$(date +%s.%N)
# bash's `times`, in this shell, gives the CPU time its finished children used.
times >"$dir.times"
read -r cu cs < <(tail -1 "$dir.times" | sed 's/m/ /g; s/s//g' | awk '{print $1*60+$2, $3*60+$4}')
steps=$(grep -c '^' "$dir/.ninja_log" || true)
awk -v j="$jobs" -v s="$start" -v e="$end" -v u="$cu" -v y="$cs" -v n="$((steps - 1))" \
  'BEGIN { printf "jobs %s: wall %.0f s, CPU %.1f min (user+sys), %s steps\n", j, e - s, (u + y) / 60, n }'
echo "ten slowest steps (s):"
awk 'NR>1 {printf "%8.1f  %s\n", ($2-$1)/1000, $4}' "$dir/.ninja_log" | sort -rn | head -10
rm -f "$dir.configure.log" "$dir.build.log" "$dir.times"
