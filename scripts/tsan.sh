#!/usr/bin/env bash
# The label generator's ordering tests and its hand-over to the station's place under
# ThreadSanitizer: a build of its own in build-tsan/ (our code instrumented, only that test's
# targets, ccache), run with the suppressions of
# tests/tsan.supp for the Qt and GLib internals the sanitizer cannot follow. Extra arguments go
# to the test binary (a --gtest_filter of their own replaces the default one). Database tests
# need ZANTO_TEST_PG_URL as for ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
if ! printf 'int main(){}' | ${CXX:-c++} -x c++ -fsanitize=thread -o /dev/null - 2>/dev/null; then
  echo "tsan.sh: skipped: the compiler cannot build with -fsanitize=thread"
  exit 0
fi
export BUILD_DIR=build-tsan
export CMAKE_ARGS="-DZANTO_BUILD_BENCH=OFF"
# -O1 with line tables, as the sanitizer's own advice has it: about half the compile time of -O2 -g
# on a cold compiler cache. Read by CMake when it configures the folder the first time.
export BUILD_TYPE=None
export CXXFLAGS="-fsanitize=thread -O1 -g1" CFLAGS="-fsanitize=thread -O1 -g1" LDFLAGS="-fsanitize=thread"
./scripts/build.sh --target test_label_generator >/dev/null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/tsan.supp ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
echo "tsan.sh: label generator test under ThreadSanitizer"
FILTER='--gtest_filter=*CopiesArriveInOrder*:*TwoRequestsStartedTogether*:*GoToTheStation*'
build-tsan/bin/test_label_generator --gtest_brief=1 "$FILTER" "$@"
