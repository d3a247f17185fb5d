#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 system (a debootstrap
# chroot) and starts the program there: screenshots on the offscreen
# platform and a start under a real X server (Xvfb). Needs root and the
# Debian mirror; not part of the test command.
#   scripts/check_package.sh build/panelcraft_0.1.0_amd64.deb [CHROOT_DIR]
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/panelcraft-bookworm}
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
cp /etc/resolv.conf "$root/etc/"
cp "$deb" "$root/tmp/panelcraft.deb"
mountpoint -q "$root/proc" || mount --bind /proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" bash -euc '
  export DEBIAN_FRONTEND=noninteractive HOME=/root
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends /tmp/panelcraft.deb xvfb xauth >/dev/null
  fc-list :lang=zh | grep -q . || { echo "no Chinese face installed with the package"; exit 1; }
  rm -rf /root/shots /root/home
  QT_QPA_PLATFORM=offscreen panelcraft --home /root/home --screenshots /root/shots 2>/dev/null
  ls /root/shots/start.png >/dev/null
  xvfb-run -a panelcraft --home /root/home --quit-when-shown 2>/dev/null | grep -qx shown
  panelcraft-cli --help 2>&1 | grep -q "^usage: panelcraft-cli"
  echo "installed and started: $(dpkg-query -W panelcraft)"
'
echo "screenshots: $root/root/shots"
