#!/usr/bin/env bash
# What scripts/run.sh costs a new user: a fresh minimal Debian 12 root (debootstrap, minbase
# variant, from this machine's own Debian mirror), the project cloned into it at REV, and
# scripts/run.sh run there as root with no display, as on a fresh machine. Prints the packages
# it installed, the disk they take, the Wine prefix's and the rest of the root's growth, and the
# seconds from the start until the window's picture was saved.
# Needs root and debootstrap (installed when missing). The root is left in ROOT (default
# /var/tmp/nickgen-fresh-root) for a look; it is made anew on every run.
# A 32-bit program handler that an earlier test command registered (qemu-i386, binfmt_misc) is
# the kernel's, shared with the root: it is switched off for the run, as on a machine that has
# just started, and put back as it was afterwards.
# Usage: bench/fresh_run_bench.sh REV [ROOT]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:?usage: bench/fresh_run_bench.sh REV [ROOT]} root=${2:-/var/tmp/nickgen-fresh-root}
source "$here/scripts/apt-source.sh"
commit=$(git -C "$here" rev-parse --verify "$rev^{commit}")

command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
mirror=$(shopt -s nullglob; deb_src_entry bookworm /etc/apt/sources.list.d/*.sources /etc/apt/sources.list \
  /etc/apt/sources.list.d/*.list | sed -n 's/^URIs: \([^ ]*\).*/\1/p')
[ -n "$mirror" ] || { echo "fresh_run_bench: no Debian entry for bookworm in this machine's apt sources" >&2; exit 1; }

unmount_root() {
  local point
  for point in $(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts | sort -r); do
    umount -l "$point" 2>/dev/null || true
  done
}
binfmt=/proc/sys/fs/binfmt_misc/qemu-i386
handler_was=
if [ -f "$binfmt" ]; then
  handler_was=$(head -n 1 "$binfmt")
  echo 0 >"$binfmt"
fi
restore() {
  unmount_root
  if [ "$handler_was" = enabled ] && [ -f "$binfmt" ]; then echo 1 >"$binfmt"; fi
}
trap restore EXIT

unmount_root
rm -rf "$root"
echo "fresh_run_bench: debootstrap --variant=minbase bookworm $root" >&2
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
git clone -q --no-local "$here" "$root/root/src"
git -C "$root/root/src" checkout -q "$commit"

in_root() { chroot "$root" env -i HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
packages() { in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
installed_kb() { in_root dpkg-query -W -f='${db:Status-Abbrev} ${Installed-Size}\n' | awk '$1 == "ii" { s += $2 } END { print s }'; }
root_mb() { du -sxm "$root" | cut -f1; }
packages_before=$(packages) kb_before=$(installed_kb) mb_before=$(root_mb)

started=$(date +%s.%N)
in_root bash -c 'cd /root/src && scripts/run.sh' >"$root/run.log" 2>&1 || {
  cat "$root/run.log" >&2
  echo "fresh_run_bench: scripts/run.sh failed" >&2
  exit 1
}
seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
shot=$(sed -n 's/^No display: .*its screenshot is \/root\/src\///p' "$root/run.log")
[ -n "$shot" ] && [ -s "$root/root/src/$shot" ] || { cat "$root/run.log" >&2; echo "fresh_run_bench: no picture" >&2; exit 1; }

prefix_mb=$(du -scm "$root"/root/src/build/*/wineprefix* | tail -n 1 | cut -f1)
build_mb=$(du -sxm "$root/root/src/build" | cut -f1)
packages_mb=$((($(installed_kb) - kb_before) / 1024))
grown_mb=$(($(root_mb) - mb_before))
echo "scripts/run.sh at ${commit:0:7} in a fresh minimal Debian 12 root:"
echo "  the window's picture after $seconds s ($shot)"
echo "  packages installed: $(($(packages) - packages_before)), $packages_mb MB as dpkg counts them"
echo "  Wine prefix: $prefix_mb MB; packages and prefix together: $((packages_mb + prefix_mb)) MB"
echo "  the root grew by $grown_mb MB in all (the build folder, prefix included: $build_mb MB)"
sed -n 's/^run: //p' "$root/run.log" | sed 's/^/  run: /'
