#!/usr/bin/env bash
# Inside a wine session: runs ctest for each built architecture named on the command line.
# A failing test fails the run; nothing is retried.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

status=0
for arch in "$@"; do
  echo "== test $arch"
  if [ "$arch" = i686 ] && [ "${TORVANE_WINE32:-1}" = 0 ]; then
    # A 32-bit program under a Wine that cannot run it prints nothing and exits 0, so
    # running these tests here would report passes that never happened.
    echo "i686: NOT TESTED - this machine cannot run 32-bit programs (the kernel refuses"
    echo "      32-bit executables, so Wine's 32-bit loader cannot start). The build succeeded."
    echo "      tools/i386-emulation.sh makes such a machine run them under emulation."
    continue
  fi
  if [ "$arch" = i686 ] && grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null; then
    echo "i686: runs under qemu-i386 emulation (tools/i386-emulation.sh), not natively"
  fi
  build="$root/build/$arch"
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure | tee "$build/ctest-console.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
