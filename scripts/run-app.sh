#!/usr/bin/env bash
# Installs what is missing, builds the programming application alone (in
# ./build, warnings as warnings), and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build kova-215
exec "$root/build/src/kova-215" "$@"
