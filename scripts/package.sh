#!/usr/bin/env bash
# Builds the Debian package of the client, the module and the tools (CPack, in build/package)
# and prints its path. Builds only what the package holds; reuses build/ as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# The build's output goes to standard error: standard output is the package's path.
./scripts/build.sh --target zanto_package_contents >&2
rm -f "$BUILD_DIR"/package/*.deb
LOG=$(mktemp /tmp/zanto-cpack.XXXXXX)
trap 'rm -f "$LOG"' EXIT
if ! (cd "$BUILD_DIR" && cpack -G DEB) >"$LOG" 2>&1; then
  cat "$LOG" >&2
  echo "package.sh: cpack failed" >&2
  exit 1
fi
debs=("$BUILD_DIR"/package/*.deb)
[ -f "${debs[0]}" ] || { cat "$LOG" >&2; echo "package.sh: no package was written" >&2; exit 1; }
realpath "${debs[0]}"
