#!/usr/bin/env bash
# Builds the game (only its own program) and runs it; every argument goes to the game (see
# ./run.sh --help). A failed build prints the compiler's messages and ends here.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" --target hydrant -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDRANT_SANITIZE=OFF
exec "$root/build/app/hydrant" --content "$root/content" "$@"
