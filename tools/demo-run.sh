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
snap() {
  local window
  window=$(xdotool search --name "Pellow's Torvane" 2>/dev/null | head -1 || true)
  import -window "${window:-root}" "$1"
}
if [ -x "$app/labclick.exe" ]; then
  # Drive the window as a user would: refresh the list and wait for its rows and the ping
  # sweep (11 s after the replies), then select the first server and query it. The
  # screenshot shows the filled grid and, beside it, the detail view of that server.
  rows=$(grep -c . "$work/servers.txt")
  click() { wine "$app/labclick.exe" --window-prefix "Pellow's Torvane" --timeout 60 "$@" 2>&1; }
  click --press "Get  Halo CE Server List" --wait-rows $((rows * 9 / 10)) --pause 14000 \
        --select-row 1 || echo "labclick: refresh failed"
  snap "$work/grid.png"
  click --press "Query" --pause 2000 || echo "labclick: query failed"
  snap "$work/detail.png"
  convert "$work/grid.png" "$work/detail.png" +append "$shot"
else
  sleep 5
  snap "$shot"
fi
echo "Screenshot: $shot"
