#!/usr/bin/env bash
# Inside a wine session: runs ctest for each built architecture named on the command line.
# A failing test fails the run; nothing is retried, with one exception: under heavy load a
# Wine process now and then dies while it starts, before the test program prints anything.
# Exactly those tests (failed, and no line of output that Wine itself did not write) run
# once more, after a line naming their programs; the second run's result counts.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Names of the failed tests in a ctest log whose output holds nothing from the program,
# as "test<TAB>program" lines.
died_while_starting() {
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); program = ""; inout = 0; own = 0; next }
    /^Command: / { program = $0; sub(/\.exe".*/, ".exe", program); sub(/.*\//, "", program); next }
    /^Output:$/ { getline; inout = 1; next }
    /^<end of output>$/ { inout = 0; next }
    inout && NF > 0 && $0 !~ /^(wine: |[0-9a-f]+:(err|fixme|warn):|err:|fixme:)/ { own = 1; next }
    /^Test Failed\.$/ { if (!own) print name "\t" program }
  ' "$1"
}

status=0
for arch in "$@"; do
  echo "== test $arch"
  if [ "$arch" = i686 ] && [ "${TORVANE_WINE32:-1}" = 0 ]; then
    # A 32-bit program under a Wine that cannot run it prints nothing and exits 0, so
    # running these tests here would report passes that never happened.
    echo "i686: NOT TESTED - this machine cannot run 32-bit programs (the kernel refuses"
    echo "      32-bit executables, so Wine's 32-bit loader cannot start). The build succeeded."
    continue
  fi
  build="$root/build/$arch"
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure | tee "$build/ctest-console.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] && continue
  failed=$(grep -c '^Test Failed\.$' "$build/Testing/Temporary/LastTest.log" || true)
  died=$(died_while_starting "$build/Testing/Temporary/LastTest.log")
  # A program that hangs is no start-up death, even with nothing printed.
  if grep -q '\*\*\*Timeout' "$build/ctest-console.log"; then
    died=""
  fi
  if [ -z "$died" ] || [ "$(printf '%s\n' "$died" | wc -l)" -ne "$failed" ]; then
    # An assertion, a crash or a time-out: the run fails as it is.
    status=1
    continue
  fi
  echo "Wine died while starting these programs, before any output; running them once more:" \
       "$(printf '%s\n' "$died" | awk -F'\t' '{ print $2 " (" $1 ")" }' | paste -sd, - | sed 's/,/, /g')"
  pattern="^($(printf '%s\n' "$died" | cut -f1 | sed 's/[][\.*^$()+?{}|]/\\&/g' | paste -sd'|' -))\$"
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure -R "$pattern" || status=1
done
exit $status
