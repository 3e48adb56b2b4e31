#!/usr/bin/env bash
# Times stripewell-cli beside zint on the same 200 UPC-A + 5 numbers at the same module size
# (20 pixels: 1200 dpi at point size 48 for us, --scale=10 for zint) and prints each figure and
# the ratio. zint is only the yardstick: the script installs it from Debian when it is missing.
# Usage: bench/vs-zint.sh [path/to/stripewell-cli]   (default build/bin/stripewell-cli)
set -euo pipefail

cli=${1:-build/bin/stripewell-cli}
runs=${RUNS:-11}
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

# Median wall time in milliseconds of "$@" run $runs times.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    # Microseconds from bash's own clock: reading it starts no process, so it adds nothing to
    # the few milliseconds of the shortest runs.
    local t0=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null 2>&1
    local t1=${EPOCHREALTIME/[.,]/}
    times+=($((t1 - t0)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)] / 1000}'
}

batch_ours() { rm -rf "$work/ours" && "$cli" batch --csv "$work/rows.csv" --out-dir "$work/ours"; }
batch_zint() {
  rm -rf "$work/zint" && mkdir "$work/zint" &&
    zint -b UPCA --scale=10 --batch -i "$work/zint.txt" -o "$work/zint/~~~.png"
}
export_ours() { "$cli" export --sup5 54495 -o "$work/one.png" 71234567890; }
export_zint() { zint -b UPCA --scale=10 -o "$work/one-zint.png" -d 71234567890+54495; }
encode_ours() { "$cli" encode --sup5 54495 71234567890; }
# zint's nearest to printing a data string: its smallest picture, one pixel a module.
encode_zint() { zint -b UPCA --scale=0.5 -o "$work/tiny.png" -d 71234567890+54495; }

# Both tools must have made what was asked before any time counts.
batch_ours >/dev/null
batch_zint >/dev/null
[ "$(find "$work/ours" -name '*.png' | wc -l)" -eq 200 ] || { echo "stripewell-cli made no 200 pictures" >&2; exit 1; }
[ "$(find "$work/zint" -name '*.png' | wc -l)" -eq 200 ] || { echo "zint made no 200 pictures" >&2; exit 1; }

row() { # name, our ms, zint ms, goal text
  awk -v n="$1" -v o="$2" -v z="$3" -v g="$4" \
    'BEGIN {printf "%-34s %10.1f %10.1f %8.2f   %s\n", n, o, z, o / z, g}'
}
echo "runs per figure: $runs (median)    $(nproc) cores    zint $(zint --version 2>&1 | head -1)"
printf '%-34s %10s %10s %8s   %s\n' "work (ms, lower is better)" stripewell zint ratio goal
b_ours=$(median_ms batch_ours)
b_zint=$(median_ms batch_zint)
row "batch of 200 UPC-A+5 at 20px" "$b_ours" "$b_zint" "ratio <= 0.50"
awk -v o="$b_ours" -v z="$b_zint" 'BEGIN {printf "%-34s %10.0f %10.0f   pictures per second\n", "", 200000 / o, 200000 / z}'
row "one export process (1200 dpi)" "$(median_ms export_ours)" "$(median_ms export_zint)" "ratio <= 1.50"
row "one encode process" "$(median_ms encode_ours)" "$(median_ms encode_zint)" "ratio <= 1.00"
