#!/usr/bin/env bash
# Takes the user guide's pictures from the real screens on the demo plant, in Portuguese and in
# English: FOLDER/pt and FOLDER/en (default docs/img, which git ignores). Builds the picture tool
# when needed, runs it on Qt's offscreen platform, then checks that every picture that
# docs/guide.md and docs/guide.en.md name was written and is not empty.
#   ./scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-docs/img}
BUILD_DIR=${BUILD_DIR:-build}
./scripts/build.sh --target zanto-screenshots >/dev/null

LOG=$(mktemp /tmp/zanto-screenshots.XXXXXX)
trap 'rm -f "$LOG"' EXIT
for pair in pt:1 en:3; do
  lang=${pair%%:*}
  mkdir -p "$OUT/$lang"
  if ! QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/zanto-screenshots" --out "$OUT/$lang" --lang "${pair##*:}" >/dev/null 2>"$LOG"; then
    grep -v 'propagateSizeHints\|XDG_RUNTIME_DIR' "$LOG" >&2 || true
    echo "screenshots.sh: the $lang pictures could not be taken" >&2
    exit 1
  fi
done

missing=0
count=0
for guide in docs/guide.md docs/guide.en.md; do
  for img in $(grep -o 'img/[a-z]*/[a-z0-9-]*\.png' "$guide" | sort -u); do
    count=$((count + 1))
    if [ ! -s "$OUT/${img#img/}" ]; then
      echo "screenshots.sh: $guide shows $img, which was not taken" >&2
      missing=1
    fi
  done
done
[ "$missing" = 0 ] && echo "screenshots.sh: the $count pictures of the guides are in $OUT"
exit "$missing"
