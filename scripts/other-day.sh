#!/usr/bin/env bash
# The pH screens' and controllers' cases once more with the clock on another day than the demo
# day and than today, so that no case depends on today's date: faketime moves the clock of the
# test processes and of a PostgreSQL cluster of this run's own (SYSDATE is the server's clock
# there). Extra arguments go to ctest. Needs the build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DAY=${ZANTO_TEST_OTHER_DAY:-2027-03-09 10:00:00}
LIB=""
for f in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -e "$f" ] && { LIB=$f; break; }
done
if [ -z "$LIB" ]; then
  echo "other-day.sh: skipped: faketime is not installed"
  exit 0
fi
PGDIR=$(mktemp -d /tmp/zanto-pg-day.XXXXXX)
LOG=$(mktemp /tmp/zanto-other-day.XXXXXX)
trap '"$ROOT/scripts/pg-cluster.sh" stop "$PGDIR" || true; rm -rf "$PGDIR" "$LOG"' EXIT
# The library itself rather than the faketime command, which would wait for the server to end.
other_day() { LD_PRELOAD="$LIB" FAKETIME="@$DAY" "$@"; }
export ZANTO_TEST_PG_URL=$(other_day ./scripts/pg-cluster.sh start "$PGDIR")
export QT_QPA_PLATFORM=offscreen
CASES='^Backends/(TelaTest|DetalheTelaTest|ControllerTest|HeaderValidationTest|CarcassEntryControllerTest|AnomalyControllerTest|WeighingControllerTest)\.'
echo "other-day.sh: the screens' and controllers' cases on $DAY"
cd build
if ! other_day ctest -R "$CASES" --output-on-failure --timeout 600 -j "${TEST_JOBS:-4}" "$@" >"$LOG" 2>&1; then
  cat "$LOG"
  echo "other-day.sh: cases failed with the clock on $DAY" >&2
  exit 1
fi
grep -E "tests passed|Total Test time" "$LOG"
