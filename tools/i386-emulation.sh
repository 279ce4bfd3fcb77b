#!/usr/bin/env bash
# For developers on a machine whose kernel cannot start 32-bit programs: registers qemu's
# i386 user-mode emulator with binfmt_misc, so Wine's 32-bit loader starts (emulated) and
# tools/test.sh runs the i686 suite too. Needs root; changes the machine (an apt source for
# bookworm-backports, the qemu-user package, a binfmt_misc entry that lasts until reboot).
# The test command never runs this by itself.
#   tools/i386-emulation.sh          set it up
#   tools/i386-emulation.sh --off    remove the binfmt_misc entry
set -euo pipefail
entry=/proc/sys/fs/binfmt_misc/qemu-i386
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ "${1:-}" = --off ]; then
  [ -e "$entry" ] && echo -1 | $sudo tee "$entry" >/dev/null
  echo "qemu-i386 emulation removed"
  exit 0
fi
if [ ! -e "$entry" ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "This machine starts 32-bit programs itself: nothing to do."
  exit 0
fi

# qemu 7.2 of Debian 12 loses multi-threaded Wine programs now and then (crashes at random);
# the backported qemu runs the whole suite.
if ! qemu-i386 --version 2>/dev/null | grep -qE 'version ([89]|[1-9][0-9])\.'; then
  echo 'deb http://deb.debian.org/debian bookworm-backports main' | $sudo tee /etc/apt/sources.list.d/bookworm-backports.list >/dev/null
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q -t bookworm-backports --no-install-recommends qemu-user
fi
[ -e /proc/sys/fs/binfmt_misc/register ] || $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
[ -e "$entry" ] && echo -1 | $sudo tee "$entry" >/dev/null
# 32-bit little-endian x86 ELF executables and shared objects; F opens the emulator now, so
# it is found whatever the program's own root.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":qemu-i386:M::$magic:$mask:$(command -v qemu-i386):F" | $sudo tee /proc/sys/fs/binfmt_misc/register >/dev/null
/usr/lib/wine/wine --version >/dev/null && echo "Wine's 32-bit loader now starts under $(qemu-i386 --version | head -1)"
