#!/usr/bin/env bash
# Builds Torvane X and runs it against the loopback lab: a fake master server listing
# about 150 fake game servers on 127.0.0.1. With a display the browser opens on it and
# the demo ends when you close it; without one it runs under Xvfb and leaves a
# screenshot in build/demo.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" x86_64
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  export TORVANE_USE_DISPLAY=1
fi
exec "$root/tools/wine-session.sh" "$root/tools/demo-run.sh" "$root/build/x86_64/bin" "$root/build/demo.png"
