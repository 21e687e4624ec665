#!/usr/bin/env bash
# Configures and builds the project in ./build (Release with debug info).
# Compiler warnings stay warnings, so that a newer compiler's new warning does
# not keep anyone from starting the program; KOVA_WERROR=ON in the environment
# makes them errors (the test command and CI do).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVA_WERROR="${KOVA_WERROR:-OFF}" >/dev/null
cmake --build "$root/build" -j "$(nproc)"
