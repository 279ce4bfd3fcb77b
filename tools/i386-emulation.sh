#!/usr/bin/env bash
# For developers on a machine whose kernel cannot start 32-bit programs: registers qemu's
# i386 user-mode emulator with binfmt_misc, so Wine's 32-bit loader starts (emulated) and
# tools/test.sh runs the i686 suite too. Needs root; changes the machine (an apt source for
# bookworm-backports on the mirror that the machine's own Debian sources name, the qemu-user
# package, a binfmt_misc entry that lasts until reboot).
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

# The backports suite comes from the mirror this machine's own Debian sources name (the
# folder holding them is the argument: /etc/apt).
debian_mirror() {
  local file
  # deb822 stanzas: the first URI of a "deb" stanza whose suites hold bookworm itself.
  for file in "$1"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'function flush() { if (deb && main && uri != "") { print uri; found = 1; exit } deb = main = 0; uri = "" }
         /^[ \t]*$/ { flush(); next }
         tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
         tolower($1) == "uris:" { uri = $2 }
         tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == "bookworm") main = 1 }
         END { if (!found) flush() }' "$file"
  done
  # One-line sources: "deb [options] URI bookworm components".
  for file in "$1"/sources.list "$1"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -E 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }'
  done
}

# qemu 7.2 of Debian 12 loses multi-threaded Wine programs now and then (crashes at random);
# the backported qemu runs the whole suite.
if ! qemu-i386 --version 2>/dev/null | grep -qE 'version ([89]|[1-9][0-9])\.'; then
  mirror=$(debian_mirror /etc/apt | head -n 1)
  if [ -z "$mirror" ]; then
    echo "No Debian source for bookworm found in /etc/apt/sources.list or /etc/apt/sources.list.d/:" >&2
    echo "add this machine's Debian mirror there, then run this again." >&2
    exit 1
  fi
  echo "deb $mirror bookworm-backports main" | $sudo tee /etc/apt/sources.list.d/bookworm-backports.list >/dev/null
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
