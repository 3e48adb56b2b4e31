#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times stripewell-cli beside zint, whole processes, on the same work at the same module size
# (20 pixels: 1200 dpi at point size 48 for us, --scale=10 for zint; 5 pixels at 300 dpi,
# --scale=2.5) and prints each median, the ratio and whether it meets its goal. Our runs and
# zint's alternate, so a load that comes and goes weighs on both alike. zint is only the
# yardstick: the script installs it from Debian when it is missing.
# Each process is started by bench/compare-runs.py, without a shell's fork around it.
# Usage: bench/vs-zint.sh [path/to/stripewell-cli]   (default build/bin/stripewell-cli)
#        RUNS=n sets the runs per figure (default 21).
set -euo pipefail

cli=${1:-build/bin/stripewell-cli}
runs=${RUNS:-21}
if ! command -v zint >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then sudo apt-get install -y -qq zint >/dev/null; else apt-get install -y -qq zint >/dev/null; fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 200 valid UPC-A numbers (11 digits, the check digit is computed) with 5-digit add-ons.
{
  echo "number,sup_kind,sup"
  for i in $(seq 1 200); do printf '7%010d,5,%05d\n' $((i * 7919)) $((i * 37 % 100000)); done
} >"$work/rows.csv"
tail -n +2 "$work/rows.csv" | awk -F, '{print $1 "+" $3}' >"$work/zint.txt"

here=$(dirname "$0")
# The commands, each a word a line.
batch_ours=("$cli" batch --csv "$work/rows.csv" --out-dir "$work/ours")
batch_zint=(zint -b UPCA --scale=10 --batch -i "$work/zint.txt" -o "$work/zint/~~~.png")
export1200_ours=("$cli" export --sup5 54495 --resolution 1200 -o "$work/one.png" 71234567890)
export1200_zint=(zint -b UPCA --scale=10 -o "$work/one-zint.png" -d 71234567890+54495)
export300_ours=("$cli" export --sup5 54495 --resolution 300 -o "$work/small.png" 71234567890)
export300_zint=(zint -b UPCA --scale=2.5 -o "$work/small-zint.png" -d 71234567890+54495)
svg_ours=("$cli" export --sup5 54495 --format svg -o "$work/one.svg" 71234567890)
svg_zint=(zint -b UPCA --filetype=svg -o "$work/one-zint.svg" -d 71234567890+54495)
encode_ours=("$cli" encode --sup5 54495 71234567890)
# zint's nearest to printing a data string: its smallest picture, one pixel a module.
encode_zint=(zint -b UPCA --scale=0.5 -o "$work/tiny.png" -d 71234567890+54495)

# Both tools must have made what was asked before any time counts.
"${batch_ours[@]}" >/dev/null
mkdir -p "$work/zint" && "${batch_zint[@]}" >/dev/null
[ "$(find "$work/ours" -name '*.png' | wc -l)" -eq 200 ] || { echo "stripewell-cli made no 200 pictures" >&2; exit 1; }
[ "$(find "$work/zint" -name '*.png' | wc -l)" -eq 200 ] || { echo "zint made no 200 pictures" >&2; exit 1; }

# Runs ours and zint's in turn, $runs times each, each batch into an emptied folder (zint's must
# exist); sets wall_ours, wall_zint (ms) and cpu_ours, cpu_zint (s), each the median.
compare() { # name of our command's array, name of zint's, folder of ours, folder of zint's
  local -n ours=$1 zint=$2
  read -r wall_ours wall_zint cpu_ours cpu_zint < <(
    python3 "$here/compare-runs.py" "$runs" "${3:--}" 0 "${4:--}" 1 -- "${ours[@]}" --- "${zint[@]}")
}

row() { # name, ours, zint, goal (the highest ratio ours/zint that meets it)
  awk -v n="$1" -v o="$2" -v z="$3" -v g="$4" 'BEGIN {
    r = o / z
    printf "%-44s %10.3f %10.3f %7.2f   <= %.2f   %s\n", n, o, z, r, g, (r <= g ? "met" : "not met") }'
}

echo "runs per figure: $runs (median; ours and zint's alternate)    $(nproc) cores    load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "zint $(zint --version 2>&1 | head -1)"
printf '%-44s %10s %10s %7s   %-7s  %s\n' "work (lower is better)" stripewell zint ratio goal verdict
compare export1200_ours export1200_zint
row "export png 1200 dpi (20 px module), ms" "$wall_ours" "$wall_zint" 1.0
compare export300_ours export300_zint
row "export png 300 dpi (5 px module), ms" "$wall_ours" "$wall_zint" 1.0
compare svg_ours svg_zint
row "export svg, ms" "$wall_ours" "$wall_zint" 1.0
compare encode_ours encode_zint
row "encode (zint: its smallest picture), ms" "$wall_ours" "$wall_zint" 0.8
compare batch_ours batch_zint "$work/ours" "$work/zint"
row "batch of 200 UPC-A+5 at 1200 dpi, wall ms" "$wall_ours" "$wall_zint" 0.20
row "the same batch, CPU s (user+sys, all processes)" "$cpu_ours" "$cpu_zint" 0.40
