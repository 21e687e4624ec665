#!/usr/bin/env bash
# Installs the Debian packages that the build, the application and the tests need,
# only those that are missing. Run as root (or with sudo available).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6
  libgl-dev libgtest-dev libfontconfig-dev
  fonts-noto-cjk fonts-urw-base35 fonts-dejavu-core qt6-translations-l10n
  cups printer-driver-cups-pdf poppler-utils
  xfsprogs # a saving test shuts down a small xfs of its own
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
