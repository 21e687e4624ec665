#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programming application.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" # warnings are not errors here
exec "$root/build/src/kova-215" "$@"
