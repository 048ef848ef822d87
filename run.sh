#!/usr/bin/env bash
# Installs what is missing, builds and starts the client; on first use the client creates and
# seeds the embedded demo database. Arguments go to the client (e.g. ./run.sh --open-ph).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
exec build/bin/zanto-client "$@"
