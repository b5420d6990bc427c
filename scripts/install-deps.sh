#!/usr/bin/env bash
# Installs the Debian 12 packages Testarion needs to build, run and test.
# Only what is missing is installed; run as root (or with sudo).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev fakeroot
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    fonts-open-sans fonts-dejavu-core
    xvfb xauth xdotool openbox wmctrl x11-utils imagemagick poppler-utils shared-mime-info
    clang libclang-rt-14-dev llvm
    qt6-charts-dev libqt6opengl6-dev libopencv-dev libzxing-dev libqrencode-dev libpoppler-qt6-dev
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-x11 qt6-base-private-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
