#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer, so memory faults fail too. Passing tests print one progress line;
# failing ones print their output in full. Each run's whole output is in DIR/Testing/ctest.log.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

# run_tests DIR: runs DIR's tests; prints a progress line, the failures in full and a summary.
run_tests() {
  local dir=$1 log=$1/Testing/ctest.log status=0
  mkdir -p "$dir/Testing"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" | if [ -t 1 ]; then
    awk -v label="test.sh: $(basename "$dir")" '$2 == "Test" && $1 ~ /^[0-9]+\/[0-9]+$/ {
      printf "\r\033[K%s %s", label, $1; fflush() } END { printf "\r\033[K" }'
  else
    cat >/dev/null
  fi || status=$?
  if [ "$status" -ne 0 ]; then
    # All but the lines of tests that started or passed: the failures with their output, and
    # the summary with the list of failed tests.
    grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log" || true
    echo "test.sh: tests failed in $dir (all of it in $log)"
    return 1
  fi
  echo "test.sh: $(basename "$dir"): $(grep -E '^[0-9]+% tests passed' "$log" | tail -1)," \
    "$(grep -E '^Total Test time' "$log" | sed 's/^Total Test time (real) = *//')"
}

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYDRANT_SANITIZE=OFF
run_tests "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DHYDRANT_SANITIZE=ON -DHYDRANT_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests "$root/build-asan"

# One closing line over both runs, in the plain "N passed, N failed" form.
total=0
for d in "$root/build" "$root/build-asan"; do
  n=$(grep -Eo 'tests failed out of [0-9]+' "$d/Testing/ctest.log" | tail -1 | grep -Eo '[0-9]+$')
  total=$((total + ${n:-0}))
done
echo "tests: $total passed, 0 failed"
