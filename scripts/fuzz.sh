#!/usr/bin/env bash
# Bounded libFuzzer runs (clang + AddressSanitizer) of the scale frame interpreter and the packet
# splitter, the half's tag code parser, the ZPL template filler with hostile values, and the SQL
# lexer and dialect translators: a CMake build of their own in build-fuzz/ (ZANTO_BUILD_FUZZ, only
# the fuzz targets and what they link, ccache). Skips quietly when clang or its fuzzer runtime is
# not there. FUZZ_SECONDS: the time of each target (two run at once).
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_TO_RUN=${FUZZ_SECONDS:-10}
CXX=${FUZZ_CXX:-clang++}
CC=${FUZZ_CC:-clang}
command -v "$CXX" >/dev/null 2>&1 || exit 0
# A compiler without the fuzzer runtime is not an error for the test run.
if ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    | "$CXX" -x c++ -fsanitize=fuzzer,address -o /dev/null - 2>/dev/null; then
  echo "fuzz.sh: skipped: $CXX cannot link libFuzzer"
  exit 0
fi

OUT=build-fuzz
TARGETS=(fuzz_quadros fuzz_tag_code fuzz_zpl_template fuzz_sql)
mkdir -p "$OUT"
export BUILD_DIR=$OUT
export CMAKE_ARGS="-DCMAKE_C_COMPILER=$CC -DCMAKE_CXX_COMPILER=$CXX -DZANTO_BUILD_FUZZ=ON -DZANTO_BUILD_TESTS=OFF -DZANTO_BUILD_BENCH=OFF"
if ! ./scripts/build.sh --target "${TARGETS[@]}" >"$OUT/build.log" 2>&1; then
  tail -40 "$OUT/build.log" >&2
  exit 1
fi

# Seeds of each target.
seed() { mkdir -p "$OUT/corpus/$1"; printf "$3" > "$OUT/corpus/$1/$2"; }
seed fuzz_quadros posicional '\x01\x01S\x03\x06\x03\x01\x02\x00\x00\x01\x02S 012000\nS 01A000\n\r\nS 012000\r\n'
seed fuzz_quadros colchetes '\x00\x00S\x01\x07\x03\x00\x01\x00\x02\x01\x02[U 001.250]\n[001.250]\n[[1]\n'
seed fuzz_quadros indicador '\x0a\x00S\x01\x06\x03\x00\x01\x88\x01\x01\x020001 012000\n0002 013000\n\x02S 0120\r\n'
seed fuzz_tag_code valida 'R0000000012345121'
seed fuzz_tag_code banda ' R0000000012345931 '
seed fuzz_tag_code curta 'R12'
seed fuzz_zpl_template valores '\x00ACME ^XZ~JR\x001234\x0007_5E\x00A\x00DIANTEIRO\x00120,5\x00R0000000000001111'
seed fuzz_zpl_template modelo '\x01^XA^FO1,1^FH#^FD<<A>>#5E<<unicode B>>^FS^XZ\x00A=^FS^XA~HS\x00B=5E007E00'
seed fuzz_zpl_template prefixos '\x01^XA^CC#~CT%%#FO<<P>>,1#FD<<A>>#FS#CD;#FO1;<<Q>>#FDx#FS#XZ\x00A=#FS#FO0,0#FDHACKED#FS\x00P=1,2\x00Q=3%%JA'
seed fuzz_sql select "SELECT a.x \"Y\", NVL(b, 'it''s') FROM zanto.t a WHERE a.id = :id AND d >= SYSDATE - 1 -- c\n"
seed fuzz_sql bloco 'begin zanto_pec.pkg.proc(:a, :b); /* x */ commit; end;'
seed fuzz_sql dml "UPDATE t SET c = TO_CHAR(d, 'DD/MM/YYYY') WHERE ROWNUM = 1"

run() {
  local t=$1
  "$OUT/bin/$t" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=0 \
    "$OUT/corpus/$t" >"$OUT/$t.log" 2>&1
}
echo "fuzz: ${TARGETS[*]} for ${SECONDS_TO_RUN}s each"
failed=0
for ((i = 0; i < ${#TARGETS[@]}; i += 2)); do
  pids=()
  for t in "${TARGETS[@]:i:2}"; do run "$t" & pids+=($!); done
  for k in "${!pids[@]}"; do
    t=${TARGETS[i + k]}
    if ! wait "${pids[k]}"; then
      echo "fuzz: $t failed:" >&2
      tail -40 "$OUT/$t.log" >&2
      failed=1
    else
      echo "fuzz: $t: $(grep -h '^Done' "$OUT/$t.log" | tail -1)"
    fi
  done
done
exit "$failed"
