#!/usr/bin/env bash
# Updates translations/*.ts from the sources: one pair of files (Spanish, English) per area.
# New texts come in unfinished and texts no longer in the code are dropped; the check mode
# fails while any text is left untranslated.
#   scripts/translations.sh          update the files
#   scripts/translations.sh --check  update and fail on unfinished entries
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-$(command -v lupdate || true)}
[ -x "$LUPDATE" ] || LUPDATE=/usr/lib/qt6/bin/lupdate
[ -x "$LUPDATE" ] || { echo "translations.sh: lupdate not found (package qt6-l10n-tools)" >&2; exit 1; }

# Includes as the build resolves them ("ph/TagCode.h"), so that lupdate sees the classes'
# namespaces and files each text under the context tr() uses at run time.
declare -A AREAS=(
  [framework]="src/framework src/report tests/framework/Galeria.cpp tests/framework/Galeria.h"
  [labels]="src/labels"
  [ph]="src/ph"
  [module]="src/module src/core src/devices"
)
for area in "${!AREAS[@]}"; do
  for lang in es en; do
    # shellcheck disable=SC2086
    "$LUPDATE" -silent -no-obsolete -locations none -I src -I include ${AREAS[$area]} \
      -target-language "$lang" -source-language pt_BR -ts "translations/${area}_${lang}.ts"
  done
done

if [ "${1:-}" = "--check" ]; then
  if grep -l 'type="unfinished"' translations/*.ts; then
    echo "translations.sh: the files above have untranslated texts" >&2
    exit 1
  fi
fi
