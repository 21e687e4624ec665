#!/usr/bin/env bash
# Installs what is missing, builds everything in ./build-tests with warnings
# as errors, and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
KOVA_WERROR=ON "$root/scripts/build.sh" build-tests # a warning fails the run
"$root/scripts/start-print-service.sh" # the printing test skips where it cannot
export QT_QPA_PLATFORM=offscreen
cd "$root/build-tests"
ctest --output-on-failure -j "$(nproc)" --timeout 120
