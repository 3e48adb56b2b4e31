#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (scripts/build-package.sh) and tests them, as root:
#   scripts/package-test.sh [--offline]
# 1. lintian accepts them: no error and no warning.
# 2. In a scratch root of its own (dpkg --root, no network): they install, the installed
#    stripewell-cli exports a bar code and the installed scanner helper verifies it, and
#    dpkg -r, then dpkg -P, leave the root as it was before.
# 3. Unless --offline: in a minimal Debian 12 made by debootstrap (the network to a Debian
#    mirror, STRIPEWELL_DEBIAN_MIRROR, as install-deps.sh needs it), apt installs them with
#    nothing but what they depend on; fontconfig lists the fonts, the desktop program starts far
#    enough to tell its version, the command line exports, verifies, prints a sample page and a
#    sheet of labels with text, and a purge leaves nothing of ours.
set -euo pipefail
cd "$(dirname "$0")/.."
offline=false
case "${1:-}" in
  --offline) offline=true ;;
  "") ;;
  *) echo "usage: scripts/package-test.sh [--offline]" >&2; exit 64 ;;
esac
if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi

fail() {
  echo "package-test: $*" >&2
  exit 1
}

# Runs a command with its output in a log, shown only when it fails: logged LOG COMMAND...
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed: $*"; }
}

out=$(pwd -P)/build-package
echo "== building the packages"
build_log=$(mktemp)
logged "$build_log" ./scripts/build-package.sh
mv "$build_log" "$out/build.log"
version=$(dpkg-parsechangelog -S Version)
architecture=$(dpkg --print-architecture)
program_deb=$out/stripewell_${version}_$architecture.deb
fonts_deb=$out/fonts-stripewell_${version}_all.deb
number=71234567890
scanned="UPC-A ${number}4"

echo "== lintian"
changes=$out/stripewell_${version}_$architecture.changes
lintian --fail-on error,warning --display-info --show-overrides "$changes" ||
  fail "lintian reports an error or a warning"

# The files of ours under a root, as paths below it: what a removal must take away again.
ours() {
  (cd "$1" && find . -path ./var/lib/dpkg -prune -o -path ./proc -prune -o -print |
    sed 's|^\./||' | sort)
}

echo "== dpkg --root"
scratch=$out/test
rm -rf "$scratch"
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"
ours "$root" >"$scratch/before"
dpkg_root=(dpkg --root="$root" --log="$scratch/dpkg.log")
# The scratch root holds none of the libraries the packages depend on: the programs run on the
# machine's own.
logged "$scratch/dpkg.out" "${dpkg_root[@]}" --force-depends -i "$fonts_deb" "$program_deb"
installed_version=$("$root/usr/bin/stripewell-cli" --version)
[ "$installed_version" = "stripewell-cli $version" ] ||
  fail "the package is version $version, its stripewell-cli says \"$installed_version\""
"$root/usr/bin/stripewell-cli" export -o "$scratch/label" "$number" >/dev/null
verified=$("$root/usr/bin/stripewell-cli" verify "$scratch/label.png")
[ "$verified" = "$scanned" ] || fail "verify read \"$verified\", not \"$scanned\""
completion=$root/usr/share/bash-completion/completions/stripewell-cli
completed=$(bash --norc -c 'source "$1"; COMP_WORDS=(stripewell-cli ex); COMP_CWORD=1
  _stripewell_cli; echo "${COMPREPLY[*]}"' bash "$completion") ||
  fail "the bash completion $completion could not be sourced"
[ "$completed" = "export" ] || fail "bash completes \"ex\" to \"$completed\", not \"export\""
logged "$scratch/dpkg.out" "${dpkg_root[@]}" -r stripewell fonts-stripewell
ours "$root" >"$scratch/after-remove"
diff -u "$scratch/before" "$scratch/after-remove" || fail "dpkg -r left the files above behind"
logged "$scratch/dpkg.out" "${dpkg_root[@]}" -P stripewell fonts-stripewell
ours "$root" >"$scratch/after-purge"
diff -u "$scratch/before" "$scratch/after-purge" || fail "dpkg -P left the files above behind"
left=$(cd "$root/var/lib/dpkg" &&
  { find . -name '*stripewell*'; grep -l '^Package: .*stripewell' status || true; })
[ -z "$left" ] || fail "dpkg still knows our packages: $left"
rm -rf "$scratch"
echo "installed, exported, verified, completed, removed and purged: nothing left"

if $offline; then
  echo "== debootstrap: left out (--offline)"
  exit 0
fi

echo "== a minimal Debian 12"
chroot_dir=$out/chroot
mirror=${STRIPEWELL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
umount_proc() {
  if mountpoint -q "$chroot_dir/proc"; then umount "$chroot_dir/proc"; fi
}
trap umount_proc EXIT
debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$out/debootstrap.log" 2>&1 ||
  fail "debootstrap failed (see $out/debootstrap.log); --offline leaves this part out"
# The programs find their own files from /proc/self/exe, as on any running system.
mount -t proc proc "$chroot_dir/proc"
cp "$program_deb" "$fonts_deb" "$chroot_dir/tmp/"
in_chroot() {
  chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
logged "$out/apt.log" in_chroot apt-get -q update
logged "$out/apt.log" in_chroot apt-get install -y -q --no-install-recommends \
  "/tmp/$(basename "$program_deb")" "/tmp/$(basename "$fonts_deb")"
families=$(in_chroot fc-list : family | grep -c Ferrule || true)
[ "$families" -eq 25 ] || fail "fontconfig lists $families of our 25 font families"
desktop_version=$(in_chroot stripewell --version)
[ "$desktop_version" = "stripewell $version" ] ||
  fail "the installed desktop program says \"$desktop_version\", not \"stripewell $version\""
in_chroot stripewell-cli export -o /tmp/label "$number" >/dev/null
verified=$(in_chroot stripewell-cli verify /tmp/label.png)
[ "$verified" = "$scanned" ] || fail "verify read \"$verified\", not \"$scanned\""
in_chroot stripewell-cli sample-page -o /tmp/sample.pdf "$number" >/dev/null
[ -s "$chroot_dir/tmp/sample.pdf" ] || fail "sample-page wrote no PDF"
# A label's text is set in Liberation Sans unless --font says otherwise.
printf 'number,name\n%s,Tea\n' "$number" >"$chroot_dir/tmp/labels.csv"
in_chroot stripewell-cli sheet --stock 5160 --point-size 20 --csv /tmp/labels.csv --text name \
  -o /tmp/labels.pdf >/dev/null
logged "$out/apt.log" in_chroot apt-get purge -y -q stripewell fonts-stripewell
families=$(in_chroot fc-list : family | grep -c Ferrule || true)
[ "$families" -eq 0 ] || fail "fontconfig still lists $families of our font families"
left=$(in_chroot find / -xdev \( -path /tmp -o -path /proc \) -prune -o \
  \( -iname '*stripewell*' -o -iname '*Ferrule*' \) -print)
[ -z "$left" ] || fail "the purge left: $left"
umount_proc
rm -rf --one-file-system "$chroot_dir"
echo "installed with apt, fonts listed, exported, verified, sample page and label sheet" \
  "printed, purged: nothing left"
