#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of one batch run against its number of rows: it should stay flat, because rows
# are made a few at a time and the report is written as they finish. Every 7th row is refused
# (a wrong check digit), every 11th shares its name with another; afterwards each row must have
# its picture in the folder or its error in the report.
# Usage: bench/batch-memory.sh [path/to/stripewell-cli] [rows...]   (default 100 1000 10000)
set -euo pipefail

cli=${1:-build/bin/stripewell-cli}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 10000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%8s %12s %10s %10s %10s\n' rows "peak KB" seconds pictures errors
for rows in "${sizes[@]}"; do
  {
    echo "number,sup_kind,sup,name"
    for i in $(seq 1 "$rows"); do
      if [ $((i % 7)) -eq 0 ]; then number=712345678905; else number=$(printf '7%010d' $((i * 7919 % 9999999999))); fi
      name=$i
      [ $((i % 11)) -eq 0 ] && name=shared
      printf '%s,5,%05d,%s\n' "$number" $((i * 37 % 100000)) "$name"
    done
  } >"$work/rows.csv"
  rm -rf "$work/out"
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/peak" "$cli" batch --csv "$work/rows.csv" --out-dir "$work/out" \
    >/dev/null 2>"$work/err" || true
  end=$(date +%s%N)
  pictures=$(find "$work/out" -name '*.png' | wc -l)
  errors=$(tail -n +2 "$work/out/report.csv" | awk -F, '$NF != ""' | wc -l)
  reported=$(($(wc -l <"$work/out/report.csv") - 1))
  printf '%8d %12d %10.2f %10d %10d\n' "$rows" "$(tail -1 "$work/peak")" \
    "$(awk -v s="$start" -v e="$end" 'BEGIN {print (e - s) / 1e9}')" "$pictures" "$errors"
  if [ "$reported" -ne "$rows" ] || [ $((pictures + errors)) -ne "$rows" ]; then
    echo "rows lost: $rows rows, $reported reported, $pictures pictures, $errors errors" >&2
    exit 1
  fi
done
