#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
# Each step's time, printed at the end, so that the figures stay visible.
TIMES=()
timed() { # name command...
  local start=$SECONDS
  "${@:2}"
  TIMES+=("$1 $((SECONDS - start))")
}
timed install ./scripts/install-deps.sh
timed build ./scripts/build.sh

PGDIR=$(mktemp -d /tmp/zanto-pg.XXXXXX)
CUPSDIR=$(mktemp -d /tmp/zanto-cups.XXXXXX)
# The seeded databases the cases copy, made once in this run (see tests/support/TestDb.h).
TPLDIR=$(mktemp -d /tmp/zanto-templates.XXXXXX)
LOG=$(mktemp /tmp/zanto-ctest.XXXXXX)
SHOTDIR=$(mktemp -d /tmp/zanto-shots.XXXXXX)
trap '"$ROOT/scripts/pg-cluster.sh" stop "$PGDIR" || true; "$ROOT/scripts/cups-scheduler.sh" stop "$CUPSDIR" || true; rm -rf "$CUPSDIR" "$TPLDIR" "$LOG" "$SHOTDIR"' EXIT
export ZANTO_TEST_TEMPLATE_DIR=$TPLDIR
export ZANTO_TEST_PG_URL=$(./scripts/pg-cluster.sh start "$PGDIR")
# A print scheduler of the run's own, for the raw print-queue tests.
export ZANTO_TEST_CUPS_SERVER=$(./scripts/cups-scheduler.sh start "$CUPSDIR")
export ZANTO_TEST_REQUIRE_PG=1
export QT_QPA_PLATFORM=offscreen

# The fuzz run first, so that ctest's summary closes the output.
timed fuzz ./scripts/fuzz.sh
# The Debian package: built from build/, installed into a temporary root, run and removed.
timed package ./scripts/package-check.sh
# The label generator's threads under ThreadSanitizer, from a small build of their own.
timed tsan ./scripts/tsan.sh
# Parsing, the database layer, the controllers and the label generator under AddressSanitizer
# and UndefinedBehaviorSanitizer, from a build of their own.
timed asan ./scripts/asan.sh
# The screens and controllers with the clock on another day.
timed other-day ./scripts/other-day.sh
# The user guide's pictures still come from the screens.
timed screenshots ./scripts/screenshots.sh "$SHOTDIR"
cd build
# A hung test fails on its own instead of holding the whole run. Four cases at once on two
# cores: most of a case's time is spent waiting on devices, timers and the database server.
set +e
start=$SECONDS
ctest --output-on-failure --timeout 600 -j "${TEST_JOBS:-4}" "$@" 2>&1 | tee "$LOG"
rc=${PIPESTATUS[0]}
TIMES+=("ctest $((SECONDS - start))")
set -e
echo
echo "The ten slowest cases (seconds):"
# awk reads the whole list: head would close the pipe early and fail the run under pipefail.
sed -nE 's/^.*Test +#[0-9]+: ([^ ]+).* ([0-9]+\.[0-9]+) sec.*$/\2 \1/p' "$LOG" | sort -rn | awk 'NR <= 10 { print "  " $0 }'
echo
echo "Seconds per step: ${TIMES[*]/%/,} whole run $SECONDS" | sed 's/, whole/; whole/'
# ctest's summary once more, so that it closes the output.
echo
sed -n '/tests passed, /,$p' "$LOG"
exit "$rc"
