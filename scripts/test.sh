#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With --asan the build and the tests use the AddressSanitizer/UBSan preset instead.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--asan" ]; then
  preset=asan
fi
scripts/install-deps.sh
scripts/build.sh "$preset"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --preset "$preset" -j "$jobs"
