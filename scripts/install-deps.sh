#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian 12 package the project needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build pkg-config clang-format nlohmann-json3-dev libcli11-dev \
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins libgl-dev \
  libgif-dev libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libfontconfig-dev fonts-ocr-b \
  libharfbuzz-dev libfribidi-dev libpoppler-qt6-dev \
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fontconfig libreoffice-writer-nogui \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  zbar-tools libzbar-dev libzxing-dev zint python3-fonttools pngcheck \
  desktop-file-utils appstream poppler-utils librsvg2-bin man-db libxml2-utils \
  xvfb xauth openbox xdotool x11-utils debhelper lintian debootstrap >/dev/null
