#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the project needs, builds it twice (Release as users build it, and Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer), with warnings as errors, and runs every test
# in both trees; then builds the Debian packages and tests them (scripts/package-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
./scripts/build.sh release
ctest --preset release -j "$jobs"

./scripts/build.sh sanitize
ctest --preset sanitize -j "$jobs"

./scripts/package-test.sh
