#!/usr/bin/env bash
# Installs what the project needs, builds it twice (Release as users build it, and Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer), with warnings as errors, and runs every test
# in both trees.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
./scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DSTRIPEWELL_WERROR=ON -DSTRIPEWELL_BENCH=ON
ctest --test-dir build --output-on-failure -j "$jobs"

./scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSTRIPEWELL_WERROR=ON \
  -DSTRIPEWELL_SANITIZE=ON -DSTRIPEWELL_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
