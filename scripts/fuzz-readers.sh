#!/usr/bin/env bash
# Fuzzes the record parsers, the date-time reader, the answer decode, the
# Delta (rich-text) reader and JSON held inside a text field, with libFuzzer
# (clang, address and undefined-behaviour checks). Not part of the test run.
#
#   bash scripts/fuzz-readers.sh [seconds]       (default 600; FUZZ_JOBS=n compiles n at a time, 4 by default)
#
# Builds build-fuzz/fuzz_readers from bench/fuzz/fuzz_readers.cpp, seeds the
# corpus with the fixtures' answers and records, and runs for the given time.
# A finding stops the run and leaves its input as build-fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=build-fuzz
mkdir -p "$out/generated" "$out/corpus"

# The readers need no build settings, but the generated header must exist.
if [ ! -f "$out/generated/buildSettings.h" ]; then
  printf '#pragma once\n' >"$out/generated/buildSettings.h"
fi

sources=(src/platform/json/JsonCore.cpp src/platform/json/Json.cpp src/platform/json/Record.cpp
  src/platform/json/Redact.cpp src/platform/datetime/DateTime.cpp src/platform/richtext/Delta.cpp
  src/app/dataModels/*.cpp src/app/v1/dataModels/*.cpp bench/fuzz/fuzz_readers.cpp)
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
  -Isrc/platform -Isrc/app -I"$out/generated" $(pkg-config --cflags Qt6Core Qt6Gui))

objects=()
for s in "${sources[@]}"; do
  o="$out/obj/${s//\//_}.o"
  mkdir -p "$out/obj"
  if [ ! -f "$o" ] || [ "$s" -nt "$o" ]; then
    clang++ "${flags[@]}" -c "$s" -o "$o" &
    while [ "$(jobs -r | wc -l)" -ge "${FUZZ_JOBS:-4}" ]; do sleep 0.2; done
  fi
  objects+=("$o")
done
wait
clang++ "${flags[@]}" "${objects[@]}" $(pkg-config --libs Qt6Core Qt6Gui) -o "$out/fuzz_readers"

# Seeds: each fixture under every reader byte (0-48 the record parsers, 49
# the date-time reader, 50 the answer decode, 51 the Delta reader, 52 JSON in
# a text field of an answer), a few date-times and a few Delta documents.
if [ -z "$(ls -A "$out/corpus")" ]; then
  i=0
  for f in $(find tests/fixtures -name '*.json' | sort); do
    for pick in $(seq 0 52); do
      { printf "\\x$(printf %02x "$pick")"; cat "$f"; } >"$out/corpus/seed-$i-$pick"
    done
    i=$((i + 1))
  done
  n=0
  for d in '2024-03-05' '2024-03-05 10:30:00' '2024-03-05T10:30:00.000Z' '2024-03-05T10:30:00+05:30' \
      '+999999-12-31T23:59:59.999999Z' '-000001-12-31T23:59:00.000Z' '20240305T103000,5-0130'; do
    { printf '\x31'; printf '%s' "$d"; } >"$out/corpus/date-$n"
    n=$((n + 1))
  done
  n=0
  for d in '[{"insert":"\n"}]' '[{"insert":"Notice"},{"insert":"\n","attributes":{"header":3}}]' \
      '[{"insert":"a","attributes":{"bold":true,"color":{"x":[1]}}},{"insert":"\n","attributes":{"list":"ordered","indent":2}}]' \
      '[{"insert":{"image":"x.png"}},{"insert":"b\n","attributes":{"link":"https://x.in"}}]' 'plain note'; do
    for pick in 51 52; do
      { printf "\\x$(printf %02x "$pick")"; printf '%s' "$d"; } >"$out/corpus/delta-$n-$pick"
    done
    n=$((n + 1))
  done
fi

cd "$out"
# Inputs up to 64 KB: deep nesting and long lists fit. The Delta reader
# needs a GUI application, without a screen.
QT_QPA_PLATFORM=offscreen ./fuzz_readers -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 corpus
