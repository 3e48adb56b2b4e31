#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory and time of one run of label sheets against its number of labels: memory should
# stay flat, because each page is written as soon as it is full and only the objects' offsets
# are kept. The rows are made by build/bin/bench_sheet, which calls the core's WriteLabelSheets:
# valid UPC-A numbers with a line of text on Avery 5160, every 7th with a wrong check digit (its
# label stays blank). Afterwards the PDF must have the pages and the label count the run gave.
# Usage: bench/sheet-memory.sh [path/to/bench_sheet] [labels...]   (default 100 10000)
set -euo pipefail

bench=${1:-build/bin/bench_sheet}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100 10000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%8s %12s %10s %8s %8s %12s\n' rows "peak KB" seconds labels sheets "PDF bytes"
for rows in "${sizes[@]}"; do
  /usr/bin/time -f '%M %e' -o "$work/usage" "$bench" "$rows" "$work/labels.pdf" \
    >"$work/out" 2>/dev/null
  read -r counted labels blank sheets _ <"$work/out"
  read -r peak seconds < <(tail -1 "$work/usage")
  printf '%8d %12d %10.2f %8d %8d %12d\n' "$rows" "$peak" "$seconds" "$labels" "$sheets" \
    "$(stat -c %s "$work/labels.pdf")"
  pages=$(pdfinfo "$work/labels.pdf" | awk '/^Pages:/ {print $2}')
  subject=$(pdfinfo "$work/labels.pdf" | sed -n 's/^Subject: *//p')
  if [ "$counted" -ne "$rows" ] || [ $((labels + blank)) -ne "$rows" ] || [ "$pages" -ne "$sheets" ] ||
    [ "$subject" != "$labels labels on $sheets pages of Avery 5160" ]; then
    echo "labels lost: $rows rows, $labels printed, $blank blank, $pages pages, '$subject'" >&2
    exit 1
  fi
done
