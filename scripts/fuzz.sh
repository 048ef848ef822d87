#!/usr/bin/env bash
# Bounded libFuzzer run (clang + AddressSanitizer) of the scale frame interpreter and the
# packet splitter. Skips quietly when clang or its fuzzer runtime is not there.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_TO_RUN=${FUZZ_SECONDS:-10}
CXX=${FUZZ_CXX:-clang++}
command -v "$CXX" >/dev/null 2>&1 || exit 0
pkg-config --exists Qt6Core 2>/dev/null || exit 0

OUT=build-fuzz
mkdir -p "$OUT/corpus"
BIN="$OUT/fuzz_quadros"
SRC=(tests/devices/fuzz/FuzzQuadros.cpp src/devices/TBalanca.cpp src/devices/Texto.cpp
     src/devices/ConversaoNumero.cpp src/devices/DivisorPacotes.cpp)

rebuild=0
[ -x "$BIN" ] || rebuild=1
for f in "${SRC[@]}" src/devices/*.h; do
  [ "$f" -nt "$BIN" ] && rebuild=1
done
if [ "$rebuild" = 1 ]; then
  # A compiler without the fuzzer runtime is not an error for the test run.
  if ! "$CXX" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address -Isrc \
      $(pkg-config --cflags Qt6Core) "${SRC[@]}" $(pkg-config --libs Qt6Core) -o "$BIN" 2>"$OUT/build.log"; then
    if grep -qiE "fuzzer|libclang_rt" "$OUT/build.log"; then exit 0; fi
    cat "$OUT/build.log" >&2
    exit 1
  fi
fi

# Seed frames of each variant.
printf '\x01\x01S\x03\x06\x03\x01\x02\x00\x00\x01\x02S 012000\nS 01A000\n\r\nS 012000\r\n' > "$OUT/corpus/posicional"
printf '\x00\x00S\x01\x07\x03\x00\x01\x00\x02\x01\x02[U 001.250]\n[001.250]\n[[1]\n' > "$OUT/corpus/colchetes"
printf '\x0a\x00S\x01\x06\x03\x00\x01\x88\x01\x01\x020001 012000\n0002 013000\n\x02S 0120\r\n' > "$OUT/corpus/indicador"

echo "fuzz: processarString and the packet splitter for ${SECONDS_TO_RUN}s"
"$BIN" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -rss_limit_mb=1024 -print_final_stats=0 \
  "$OUT/corpus" >"$OUT/run.log" 2>&1 || { tail -40 "$OUT/run.log" >&2; exit 1; }
grep -E "^#[0-9]+.*DONE" "$OUT/run.log" | tail -1 || true
