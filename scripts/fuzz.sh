#!/usr/bin/env bash
# Fuzzes the readers of outside text (pictures, INI files, CSV files) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, each target for the given seconds, starting
# from its saved corpus. New inputs go to the build folder's copy of the corpus; a crash leaves
# its input there (crash-*) and ends the script with failure.
# Usage: scripts/fuzz.sh [seconds per target] [build-dir]   (default: 120, build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-120}
BUILD_DIR=${2:-build-fuzz}

missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; }
fi
# The project's other packages (Qt, SQLCipher, ...), as for the main build.
scripts/setup.sh --packages

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSALDORA_FUZZ=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$BUILD_DIR" --target picture_fuzz ini_fuzz csv_fuzz

status=0
for target in picture ini csv; do
  corpus="$BUILD_DIR/fuzz-corpus/$target"
  mkdir -p "$corpus" "$BUILD_DIR/fuzz-findings/$target"
  cp -n tests/fuzz/corpus/$target/* "$corpus/"
  echo "== $target: $SECONDS_EACH s"
  if ! "$BUILD_DIR/tests/${target}_fuzz" "$corpus" -max_total_time="$SECONDS_EACH" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$BUILD_DIR/fuzz-findings/$target/" 2>&1 | tail -n 12; then
    status=1
  fi
done
exit $status
