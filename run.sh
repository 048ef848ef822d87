#!/usr/bin/env bash
# Installs what is missing, builds, seeds the embedded demo database on first use and starts the client.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ -x build/bin/zanto-client ]; then
  exec build/bin/zanto-client "$@"
fi
DB_DIR=${ZANTO_DB_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zanto/demo}
if [ -x build/bin/zanto-db ] && [ ! -f "$DB_DIR/zanto.db" ]; then
  build/bin/zanto-db create --db "sqlite:$DB_DIR" && build/bin/zanto-db seed --db "sqlite:$DB_DIR" --demo || true
fi
echo "Built. The desktop client (zanto-client) arrives with a later release; the tools are in build/bin."
