#!/usr/bin/env bash
# Builds the app (release) and starts it in a window. Arguments are passed on,
# e.g. scripts/run.sh --headless --seconds 10.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/casual-games "$@"
