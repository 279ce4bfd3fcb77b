#!/usr/bin/env bash
# Inside a wine session: starts the lab, points the browser at it, runs the browser.
#   demo-run.sh BIN_FOLDER SCREENSHOT
set -euo pipefail
bin=$1
shot=$2
work=$(mktemp -d /tmp/torvane-demo.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

master_port=28900
first_port=2302
winwork=$(winepath -w "$work")

# The browser runs from a copy of the program folder so its list files stay out of the build.
app="$work/app"
mkdir -p "$app"
cp "$bin"/*.exe "$bin"/*.dll "$app"/ 2>/dev/null || true

wine "$app/labservers.exe" --first-port $first_port --list-out "$winwork\\servers.txt" \
     --log "$winwork\\servers.log" --seconds 900 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/servers.txt" ] && break; sleep 0.1; done
wine "$app/labmaster.exe" --port $master_port --list "$winwork\\servers.txt" \
     --log "$winwork\\master.log" --seconds 900 >/dev/null 2>&1 &
pids+=($!)

wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings\Parameters' /v MasterServer /t REG_SZ \
     /d "127.0.0.1:$master_port" /f >/dev/null 2>&1
# The game folder is the lab's fake game, so joining a server starts it.
wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings' /v InitDir /t REG_SZ \
     /d "$(winepath -w "$app")" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings\Parameters' /v splash /t REG_SZ /d 1 /f >/dev/null 2>&1

echo "Lab: master on 127.0.0.1:$master_port, $(wc -l <"$work/servers.txt") game servers from port $first_port."
if [ -n "${TORVANE_USE_DISPLAY:-}" ]; then
  echo "Torvane X is open on your display; close it to end the demo."
  wine "$app/torvanex.exe"
  exit 0
fi

wine "$app/torvanex.exe" >/dev/null 2>&1 &
pids+=($!)
if [ -x "$app/labclick.exe" ]; then
  # Drive the window as a user would: refresh the list, then query the first server.
  sleep 4
  wine "$app/labclick.exe" --window "Torvane X" --press "Get  Halo CE Server List" >/dev/null 2>&1 || true
  sleep 6
  wine "$app/labclick.exe" --window "Torvane X" --select-row 1 --press "Query" >/dev/null 2>&1 || true
  sleep 3
else
  sleep 5
fi
window=$(xdotool search --name '^Torvane X' 2>/dev/null | head -1 || true)
import -window "${window:-root}" "$shot"
echo "Screenshot: $shot"
