#!/usr/bin/env bash
# Runs a command inside a throwaway Wine prefix with its own Xvfb display:
#   tools/wine-session.sh COMMAND [ARGS...]
# The prefix starts empty (fresh registry), quiet (no Mono/Gecko prompts), with fonts,
# a pinned locale and 96 DPI; TORVANE_SCREEN (default 1280x1024) sizes its screen. At the
# end this prefix's wineserver and our Xvfb are stopped and the prefix removed; nothing else
# is touched.
set -euo pipefail

session=$(mktemp -d /tmp/torvane-wine.XXXXXX)
export WINEPREFIX="$session/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WINESERVER

# Debian's wine script starts every program with the 32-bit loader whenever it is installed,
# which hands 64-bit programs on to the 64-bit one. Here every program starts with the 64-bit
# loader, which hands 32-bit programs on to the 32-bit one where the machine can run it: the
# 64-bit suite then never depends on the 32-bit loader.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export TORVANE_WINE32=1
else
  export TORVANE_WINE32=0
fi
mkdir -p "$session/bin"
for name in wine wine-stable; do
  printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "$@"\n' >"$session/bin/$name"
  chmod +x "$session/bin/$name"
done
export PATH="$session/bin:$PATH" WINELOADER=/usr/lib/wine/wine64

xvfb_pid=""
cleanup() {
  set +e
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$session"
}
trap cleanup EXIT
[ -n "${TORVANE_KEEP_WINE_LOG:-}" ] && trap 'cat "$session/wine.log"; cleanup' EXIT
trap 'exit 130' INT TERM

if [ -n "${TORVANE_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
  : # run on the caller's display
else
  Xvfb -displayfd 5 -screen 0 "${TORVANE_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 5>"$session/display" >"$session/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.1; done
  [ -s "$session/display" ] || { echo "Xvfb did not start:"; cat "$session/xvfb.log"; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$session/display")"
fi

# A persistent server for the whole run: otherwise the first test's wineserver inherits
# ctest's pipes and every test pays for a new one.
mkdir -p "$WINEPREFIX"
wineserver -p >"$session/wine.log" 2>&1
wineboot -i >>"$session/wine.log" 2>&1
reg() { wine reg add "$@" /f >>"$session/wine.log" 2>&1; }
# Without a window manager, hiding a managed window waits two seconds.
[ -n "$xvfb_pid" ] && reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96
reg 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d 96
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

# The desktop ends a moment after the last program on it does, and the next program that
# needs the desktop window starts the desktop's process again. A console program that waits
# on an empty pipe for the whole session keeps the desktop, and so its process, alive
# throughout. That process keeps the error handle of the program that started it: ctest runs
# programs through tools/wine-test.sh, which gives them a file there instead of its pipe.
mkfifo "$session/desktop-hold"
exec 7<>"$session/desktop-hold"
wine cmd.exe /c "set /p =" <"$session/desktop-hold" >>"$session/wine.log" 2>&1 7>&- &

status=0
"$@" 7>&- || status=$?
exit $status
