#!/usr/bin/env bash
# Optional: builds the label generator's test with ThreadSanitizer into build-tsan/ and runs it.
# Not part of test.sh. Qt itself is not instrumented, so synchronisation that happens inside
# Qt (its mutexes, semaphores and event queue) is invisible to the sanitizer; the suppressions
# file lists the reports that come from that alone.
# Usage: scripts/tsan.sh [gtest arguments]   (PostgreSQL cases need ZANTO_TEST_PG_URL)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build-tsan
JOBS=${JOBS:-1}
LAUNCHER=""
command -v ccache >/dev/null 2>&1 && LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $LAUNCHER \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target test_label_generator
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
exec "$BUILD_DIR/bin/test_label_generator" "$@"
