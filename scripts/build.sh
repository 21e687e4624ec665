#!/usr/bin/env bash
# Configures and builds the project (Release with debug info) in the folder
# given first, ./build when none is given; any further arguments name the
# targets to build, all of them when none are named:
#     scripts/build.sh build kova-215      # the application alone
# Compiler warnings stay warnings, so that a newer compiler's new warning does
# not keep anyone from starting the program; KOVA_WERROR=ON in the environment
# makes them errors (the test command and CI do). The start command and the
# test command build in folders of their own, so that switching between them
# costs no rebuild.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-build}"
shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOVA_WERROR="${KOVA_WERROR:-OFF}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
