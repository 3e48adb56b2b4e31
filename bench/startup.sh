#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints how long the desktop program takes from launch until its start-up sequence has written
# the settings file (first start, fresh home), over several runs.
# Usage: bench/startup.sh [path/to/stripewell] [runs]
set -euo pipefail
program=${1:-build/bin/stripewell}
runs=${2:-5}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

for run in $(seq "$runs"); do
  home=$(mktemp -d)
  mkdir -p "$home/Documents/Tallon"
  file="$home/Documents/Tallon/stripewelltips.ini"
  start=$(date +%s%N)
  HOME=$home XDG_CONFIG_HOME=$home/.config "$program" >/dev/null 2>&1 &
  pid=$!
  until grep -q '^InstDt=' "$file" 2>/dev/null; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  echo "run $run: $(( (end - start) / 1000000 )) ms to a started window with its settings written"
done
