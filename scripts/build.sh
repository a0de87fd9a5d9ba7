#!/usr/bin/env bash
# build.sh DIR [--target NAME]... [cmake options...]: configures DIR when it is new or when its
# cache disagrees with a -DNAME=VALUE given (so a folder configured with other options is
# reconfigured), then builds it incrementally: every target, or only the ones named.
# The compiler's messages go to DIR/build.log; on a terminal one line shows the progress, and a
# failed build prints its messages in full.
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL when set (a shared machine may want fewer), else one a core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
targets=()
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) targets+=(--target "$2"); shift 2 ;;
    --target=*) targets+=(--target "${1#--target=}"); shift ;;
    *) options+=("$1"); shift ;;
  esac
done
[ "${CI:-}" = "true" ] && options+=(-DHYDRANT_WERROR=ON)

# True when DIR is configured for Ninja and its cache holds every -DNAME[:TYPE]=VALUE given.
cache_agrees() {
  local cache="$dir/CMakeCache.txt" option name value
  [ -f "$dir/build.ninja" ] && [ -f "$cache" ] || return 1
  for option in "${options[@]}"; do
    case $option in -D*=*) ;; *) continue ;; esac
    name=${option#-D}
    value=${name#*=}
    name=${name%%=*}
    name=${name%%:*}
    awk -F= -v name="$name" -v value="$value" '
      { split($1, key, ":") }
      key[1] == name { found = 1; same = (substr($0, length($1) + 2) == value) }
      END { exit !(found && same) }' "$cache" || return 1
  done
}

# Lines "[done/total] ..." of the build become one line on the terminal, rewritten in place.
progress() {
  if [ -t 2 ]; then
    awk -v label="$1" '/^\[[0-9]+\/[0-9]+\]/ { printf "\r\033[K%s %s", label, $1 > "/dev/stderr"; fflush("/dev/stderr") }
                       END { printf "\r\033[K" > "/dev/stderr" }'
  else
    cat >/dev/null
  fi
}

mkdir -p "$dir"
if ! cache_agrees; then
  fresh=()
  # A folder made by another generator cannot be switched to Ninja in place.
  [ -f "$dir/CMakeCache.txt" ] && [ ! -f "$dir/build.ninja" ] && fresh=(--fresh)
  echo "build.sh: configuring $dir ${options[*]}" >&2
  if ! cmake "${fresh[@]}" -S "$root" -B "$dir" -G Ninja "${options[@]}" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    echo "build.sh: configuring $dir failed" >&2
    exit 1
  fi
fi

status=0
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 | tee "$dir/build.log" | progress "build.sh: $(basename "$dir")" ||
  status=$?
if [ "$status" -ne 0 ]; then
  # Everything but the progress lines: the failed commands and the compiler's messages.
  grep -v '^\[[0-9]*/[0-9]*\] ' "$dir/build.log" >&2 || true
  echo "build.sh: the build of $dir failed (all of it in $dir/build.log)" >&2
  exit 1
fi
warnings=$(grep -c 'warning:' "$dir/build.log" || true)
[ "$warnings" -gt 0 ] && echo "build.sh: $warnings compiler warning(s), in $dir/build.log" >&2
exit 0
