#!/usr/bin/env bash
# Builds and runs the logic tests natively, then builds Torvane X for 32- and 64-bit Windows
# and runs every test of both under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

# The window-free logic first, natively under the sanitizers: seconds, and no Wine.
echo "== native logic tests (g++, AddressSanitizer, UndefinedBehaviorSanitizer)"
"$root/tools/native-test.sh"

for arch in i686 x86_64; do
  echo "== build $arch"
  "$root/tools/build.sh" "$arch"
done
exec "$root/tools/wine-session.sh" "$root/tools/run-ctest.sh" i686 x86_64
