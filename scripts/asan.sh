#!/usr/bin/env bash
# The suites that touch parsing, the database layer, the controllers and the label generator,
# built a second time under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (our
# code instrumented, only these tests' targets, ccache) and run there: the database layer and its
# SQL dialects (db_test), the devices' frame parsing and links (test_devices), labels and
# the label generator (test_labels, test_label_generator), and the pH controllers (ph_logic_test's
# controller cases). Any report fails the run. Database tests need
# ZANTO_TEST_PG_URL as for ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if ! printf 'int main(){}' | ${CXX:-c++} -x c++ $FLAGS -o /dev/null - 2>/dev/null; then
  echo "asan.sh: skipped: the compiler cannot build with AddressSanitizer and UndefinedBehaviorSanitizer"
  exit 0
fi
export BUILD_DIR=build-asan
export CMAKE_ARGS="-DZANTO_BUILD_BENCH=OFF"
# -O1 and -g1 (line tables): the sanitizers' own advice, and about half the compile time of the
# main build's -O2 -g, which matters on a cold compiler cache.
export BUILD_TYPE=None
# Read by CMake when it configures the folder the first time.
export CXXFLAGS="$FLAGS -O1 -g1" CFLAGS="$FLAGS -O1 -g1" LDFLAGS="$FLAGS"
mkdir -p build-asan
TARGETS=(db_test test_devices test_labels test_label_generator ph_logic_test)
if ! ./scripts/build.sh --target "${TARGETS[@]}" >"$ROOT/build-asan/build.log" 2>&1; then
  tail -40 "$ROOT/build-asan/build.log" >&2
  exit 1
fi
export ASAN_OPTIONS="halt_on_error=1 detect_leaks=1 ${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
CONTROLLERS='*ControllerTest.*:*HeaderValidationTest.*:*LabelReversalTest.*:*ManualWriteOffTest.*:*WeighingStateMachineTest.*:*TagCodeTest.*'
echo "asan.sh: ${TARGETS[*]} under AddressSanitizer and UndefinedBehaviorSanitizer (ph: controller cases)"
run() { # binary filter shard shards; its log is printed when it fails
  local log="$ROOT/build-asan/$1.$3.log"
  if ! (cd build-asan && GTEST_SHARD_INDEX=$3 GTEST_TOTAL_SHARDS=$4 "bin/$1" --gtest_brief=1 ${2:+"--gtest_filter=$2"} >"$log" 2>&1); then
    grep -vE "propagateSizeHints|does not support raise" "$log" | tail -60 >&2
    echo "asan.sh: $1 (part $(($3 + 1)) of $4) failed" >&2
    return 1
  fi
}
# Four processes at a time on two cores, as ctest runs them: the cases wait on the database and
# on timers more than they compute. The two long binaries are split in parts and start first.
PARTS=("ph_logic_test $CONTROLLERS 0 3" "ph_logic_test $CONTROLLERS 1 3" "ph_logic_test $CONTROLLERS 2 3"
       "test_label_generator * 0 2" "test_label_generator * 1 2"
       "test_devices * 0 1" "db_test * 0 1" "test_labels * 0 1")
failed=0
running=0
for part in "${PARTS[@]}"; do
  if [ "$running" -ge 4 ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  # shellcheck disable=SC2086 # the part's four words
  set -f; run $part & set +f
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" = 0 ] && echo "asan.sh: clean"
exit "$failed"
