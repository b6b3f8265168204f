#!/usr/bin/env bash
# The data, ledger and messages tests, and the fuzz targets' saved inputs, under
# AddressSanitizer and UndefinedBehaviorSanitizer (a build folder of their own). Any report
# fails the run.
# Usage: scripts/sanitize.sh [build-dir]   (default: build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-sanitize}
scripts/setup.sh --packages

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALDORA_SANITIZE=ON \
  >/dev/null
cmake --build "$BUILD_DIR" --target data_tests ledger_tests messages_tests \
  picture_fuzz ini_fuzz csv_fuzz

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/saldora-runtime.XXXXXX)}
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/leak_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The stations tests post for a fixed time; the normal run has them.
for t in data ledger messages; do
  "$BUILD_DIR/tests/${t}_tests" --gtest_brief=1 --gtest_filter=-Stations.*
done
for t in picture ini csv; do
  "$BUILD_DIR/tests/${t}_fuzz" "tests/fuzz/corpus/$t"
done
echo "sanitize: no report"
