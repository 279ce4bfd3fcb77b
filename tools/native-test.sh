#!/usr/bin/env bash
# Builds every logic library and its tests with the machine's own g++ under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs them natively (no Wine). A
# logic file that includes a Windows header fails to build here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/native"
mkdir -p "$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
      >"$root/build/configure-native.log" 2>&1 \
  || { cat "$root/build/configure-native.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" -- --no-print-directory
# A sanitizer finding ends the program with a failure and a stack.
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure
