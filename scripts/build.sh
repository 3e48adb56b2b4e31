#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds one tree from a preset of CMakePresets.json:
#   scripts/build.sh <preset> [extra cmake arguments...]
# user (the program as users build it), release and sanitize (CI), fuzz (libFuzzer, clang).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-user}
shift || true
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset "$preset" "${launcher[@]}" "$@" >/dev/null
cmake --build --preset "$preset"
