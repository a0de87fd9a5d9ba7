#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures DIR once, then builds it incrementally.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja -DHYDRANT_WERROR=$werror "$@"
fi
cmake --build "$dir" -j "$(nproc)"
