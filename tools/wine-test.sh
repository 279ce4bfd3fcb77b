#!/bin/sh
# How ctest runs a test program under Wine (the cross build's emulator):
#   tools/wine-test.sh PROGRAM.exe [ARGS...]
# The program's error output reaches ctest through a file. When a program is the first on
# the session's desktop to need the desktop window, Wine starts the desktop's process and
# hands it the program's error handle, which that process keeps for as long as the desktop
# lives; were it ctest's pipe, ctest would wait for it until the test's time-out, long after
# the program ended.
errors=$(mktemp "${TMPDIR:-/tmp}/torvane-stderr.XXXXXX") || exit 1
wine "$@" 2>"$errors"
status=$?
cat "$errors" >&2
rm -f "$errors"
exit $status
