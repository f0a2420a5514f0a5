#!/usr/bin/env bash
# Start-up to what a person sees: runs the program and a Controls/Material
# window with an image and a progress bar (bench_startup_window) turn about,
# RUNS times each, every run with a fresh HOME, and prints the median time
# from launch to the first frame that shows the program's splash drawn (and
# the window's image and bar) and their ratio.
#
#   bench/startup.sh [build-dir]        # offscreen (default)
#   PLATFORM=xcb xvfb-run -s "-screen 0 1600x1000x24" bench/startup.sh
#
# Both report that frame on the "quelvo.startup" logging line (off unless
# enabled, as here), stamped by Qt's message pattern; the launch time is taken
# just before exec.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${RUNS:-10}
platform=${PLATFORM:-offscreen}
app="$build/src/Quelvo"
window="$build/bench/bench_startup_window"
for f in "$app" "$window"; do
  if [ ! -x "$f" ]; then
    echo "startup: $f is missing; build the targets quelvo and bench_startup_window first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds since midnight (UTC) of "hh:mm:ss.zzz".
seconds_of() { awk -F: '{ printf "%.3f", $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }

# Milliseconds from launch to the first frame of one run of "$@".
first_frame_ms() {
  local home log start pid stamp deadline
  home=$(mktemp -d "$work/home.XXXX")
  log="$home/log"
  mkdir -m 700 "$home/run"
  : >"$log"
  start=$(date -u +%H:%M:%S.%N)
  HOME="$home" XDG_RUNTIME_DIR="$home/run" TZ=UTC QT_QPA_PLATFORM="$platform" \
    QT_MESSAGE_PATTERN='%{time hh:mm:ss.zzz} %{category} %{message}' \
    QT_LOGGING_RULES='*.debug=false;quelvo.startup.debug=true' \
    "$@" >/dev/null 2>"$log" &
  pid=$!
  deadline=$((SECONDS + 20))
  stamp=""
  while [ -z "$stamp" ] && [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
    stamp=$(grep -m1 'quelvo.startup splash drawn' "$log" | cut -d' ' -f1 || true)
    [ -n "$stamp" ] || sleep 0.005
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$stamp" ]; then
    echo "startup: no drawn splash from $1" >&2
    return 1
  fi
  awk -v a="$(seconds_of "${start:0:12}")" -v b="$(seconds_of "$stamp")" \
    'BEGIN { d = b - a; if (d < 0) d += 86400; printf "%d\n", d * 1000 + 0.5 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%d\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/app" ; : >"$work/window"
for i in $(seq 1 "$runs"); do
  first_frame_ms "$app" >>"$work/app"
  first_frame_ms "$window" >>"$work/window"
done

a=$(median <"$work/app")
w=$(median <"$work/window")
echo "platform $platform, $runs runs each, interleaved"
echo "program runs (ms):        $(tr '\n' ' ' <"$work/app")"
echo "minimal window runs (ms): $(tr '\n' ' ' <"$work/window")"
echo "median to the drawn splash: program $a ms, minimal Controls/Material window (image, progress bar) $w ms"
awk -v a="$a" -v w="$w" 'BEGIN { printf "ratio %.2fx (target <= 1.2x)\n", a / w }'
