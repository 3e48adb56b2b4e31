#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh build
./build/bin/stripewell-cli encode --sup5 54495 71234567890
