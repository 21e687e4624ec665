#!/usr/bin/env bash
# Formats every C++ source and header of src/, tests/ and tools/ in place with
# the project's .clang-format. With --check it changes nothing and lists the
# files that are not formatted (exit status 1 when there are any).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')
if [ "${1:-}" = "--check" ]; then
    unformatted=()
    for f in "${files[@]}"; do
        if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then unformatted+=("$f"); fi
    done
    if [ ${#unformatted[@]} -gt 0 ]; then
        printf '%s\n' "${unformatted[@]}"
        exit 1
    fi
    exit 0
fi
clang-format -i "${files[@]}"
