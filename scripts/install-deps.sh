#!/usr/bin/env bash
# Installs every Debian package that building, testing, the fonts and the demo need.
# Idempotent: does nothing when everything is there; runs apt-get update only when something is
# missing. Works as root, or through sudo.
set -euo pipefail

packages=(
  # build (ccache keeps compiled objects between builds and clean checkouts; mold links quickly)
  g++ cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-serialport-dev libgl-dev
  libftdi1-dev
  # USB arrivals and removals announced by udev (the device watch lists the bus without it)
  libudev-dev
  # the print's copy of the Japanese face: HarfBuzz's subsetter, fontconfig to find the face
  libharfbuzz-dev libfontconfig-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # printed PDF files read back by the print tests; the command line's JSON read by its tests
  poppler-utils jq
  # the install and package check: the menu entry's validator and the package's dependency finder
  desktop-file-utils dpkg-dev
  # Japanese text everywhere, CI included; a display for the demo and screenshots
  fonts-noto-cjk xvfb xauth
  # the toolkit's own texts (Yes/No buttons, file dialogs) in Japanese
  qt6-translations-l10n
  # formatting
  clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
