#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to the game (see ./run.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DHYDRANT_BENCH=OFF >/dev/null
exec "$root/build/app/hydrant" --content "$root/content" "$@"
