#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the project needs, builds it, installs our bar code fonts for the system (so a
# word processor can use what the program copies) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh user
if [ "$(id -u)" -eq 0 ]; then
  cmake --install build --component fonts
else
  sudo cmake --install build --component fonts
fi
exec ./build/bin/stripewell
