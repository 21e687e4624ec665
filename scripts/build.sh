#!/usr/bin/env bash
# Configures and builds the project in ./build (Release with debug info).
# Compiler warnings are errors unless KOVA_WERROR=OFF is in the environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVA_WERROR="${KOVA_WERROR:-ON}" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
