#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With --asan the build and the tests use the AddressSanitizer/UBSan preset instead.
# Either way the fuzz targets are built too (the "fuzz" preset, build/fuzz) and each runs a few
# thousand inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--asan" ]; then
  preset=asan
fi
scripts/install-deps.sh
scripts/build.sh "$preset"
scripts/build.sh fuzz
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --preset "$preset" -j "$jobs"
ctest --preset fuzz -j "$jobs"
