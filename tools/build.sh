#!/usr/bin/env bash
# Configures and builds one architecture: tools/build.sh x86_64|i686 [Release|Debug]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x86_64}
type=${2:-Release}
build="$root/build/$arch"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE="$type" >"$root/build/configure-$arch.log" 2>&1 \
  || { cat "$root/build/configure-$arch.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" -- --no-print-directory
