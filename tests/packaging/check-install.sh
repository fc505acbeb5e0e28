#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package, then checks that both
# hold the three programs, the menu entry (valid, opening CSV files), the icon and the udev rule.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(
  bin/varnel-controller
  bin/varnel-cli
  bin/varnel-logger-sim
  share/applications/varnel-controller.desktop
  share/icons/hicolor/scalable/apps/varnel-controller.svg
  lib/udev/rules.d/70-varnel-logger.rules
)

cmake --install "$build_dir" --prefix "$work/prefix" > "$work/install.log"
for f in "${expected[@]}"; do
  [ -f "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

desktop="$work/prefix/share/applications/varnel-controller.desktop"
desktop-file-validate "$desktop"
grep -qx 'Exec=varnel-controller %F' "$desktop" || { echo "the menu entry does not pass files"; exit 1; }
grep -qx 'MimeType=text/csv;' "$desktop" || { echo "the menu entry does not open CSV files"; exit 1; }

rule="$work/prefix/lib/udev/rules.d/70-varnel-logger.rules"
for needle in 'ATTRS{idVendor}=="0403"' 'ATTRS{idProduct}=="6001"' 'TAG+="uaccess"' \
              'ENV{ID_MM_DEVICE_IGNORE}="1"'; do
  grep -qF "$needle" "$rule" || { echo "the udev rule lacks $needle"; exit 1; }
done

# The package, built from a copy of the build's configuration so that the build folder keeps
# no package files.
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/package" \
  > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -q "\./usr/$f\$" <<< "$listing" || { echo "not in the package: /usr/$f"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libftdi1-2; do
  grep -q "$lib" <<< "$depends" || { echo "the package does not depend on $lib"; exit 1; }
done
echo "installed and packaged: ${#expected[@]} files; depends: $depends"
