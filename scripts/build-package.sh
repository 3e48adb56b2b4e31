#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from this tree into build-package/:
#   scripts/build-package.sh
# stripewell (the programs, help, desktop entry, icon, AppStream metainfo and man pages),
# fonts-stripewell (the bar code fonts) and stripewell-dbgsym (the programs' debugging symbols),
# with the .changes file that lists them. The build works on a copy of the tree, so that neither
# the tree nor the folder above it gets the package build's files. JOBS sets the number of
# parallel jobs (all processors unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-package
version=$(dpkg-parsechangelog -S Version)
source_copy=$out/stripewell-$version

rm -rf --one-file-system "$out"
mkdir -p "$source_copy"
if git rev-parse --show-toplevel >/dev/null 2>&1 &&
    [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
  # The files git tracks or would track, as they are in the working tree.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar --null --files-from=- -cf - | tar -xf - -C "$source_copy"
else
  tar --exclude="./build*" --exclude=./.git -cf - . | tar -xf - -C "$source_copy"
fi

options="parallel=${JOBS:-$(nproc)}"
(cd "$source_copy" &&
  DEB_BUILD_OPTIONS="$options ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)
rm -rf "$source_copy"
ls "$out"
