#!/usr/bin/env bash
# Inside a wine session: starts the lab (master, game servers, map mirror), points the
# browser at it, runs the browser.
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

# The map mirror holds every map the lab servers run; the fake game folder has them all but
# bloodgulch, and mirrors.ini lists the lab mirror first.
lab_maps=bloodgulch,sidewinder,dangercanyon,deathisland,icefields,infinity,ratrace,hangemhigh,damnation,chillout,prisoner,carousel,boardingaction,wizard,longest,putput,beavercreek,timberland,gephyrophobia
missing_map=bloodgulch
mkdir -p "$work/mirror" "$app/maps"
wine "$app/labmapsite.exe" --folder "$winwork\\mirror" --maps "$lab_maps" --size 3000000 --rate 400000 >/dev/null 2>&1
wine "$app/labmirror.exe" --scenario "$winwork\\mirror\\scenario.txt" --port-out "$winwork\\mirror.port" \
     --log "$winwork\\mirror.log" --seconds 900 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/mirror.port" ] && break; sleep 0.1; done
mirror_url="http://127.0.0.1:$(cat "$work/mirror.port")/maps/"
for map in ${lab_maps//,/ }; do
  [ "$map" = "$missing_map" ] || echo "lab map" >"$app/maps/$map.map"
done
printf '[TORVANE MAP MIRRORS]\r\n[MIRRORCOUNT]\r\nMirrors=2\r\n[1]\r\nMirror=%s\r\n[2]\r\nMirror=http://mirror.torvanex.example/repository/\r\nmirrorurl=http://mirror.torvanex.example/\r\n' \
       "$mirror_url" >"$app/mirrors.ini"

wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings\Parameters' /v MasterServer /t REG_SZ \
     /d "127.0.0.1:$master_port" /f >/dev/null 2>&1
# The game folder is the lab's fake game, so joining a server starts it.
wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings' /v InitDir /t REG_SZ \
     /d "$(winepath -w "$app")" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\brimlow\TorvaneX\Settings\Parameters' /v splash /t REG_SZ /d 1 /f >/dev/null 2>&1

echo "Lab: master on 127.0.0.1:$master_port, $(wc -l <"$work/servers.txt") game servers from port $first_port,"
echo "     map mirror at $mirror_url (the game folder lacks $missing_map)."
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
  # Fetch the missing map: Download opens the mirror window, selecting the lab mirror
  # searches it for the server's map, Map List shows its index and the picker downloads
  # the first map listed (the missing one) and installs it.
  mirror() { wine "$app/labclick.exe" --window-prefix "Torvane X - Select Download Mirror" --timeout 30 "$@" 2>&1; }
  # The main window's title now begins with the queried server.
  wine "$app/labclick.exe" --window-prefix " [ " --timeout 30 --press "Download" --pause 2000 2>&1 ||
    echo "labclick: the mirror window did not open"
  mirror --select-row 1 --pause 500 || echo "labclick: no mirror to select"
  if [ ! -f "$app/maps/$missing_map.map" ]; then
    mirror --press "Map List" >/dev/null &
    sleep 3
    wine "$app/labclick.exe" --window-prefix " Mirror Index" --timeout 30 --press "Download" >/dev/null 2>&1 &
    sleep 4
    window=$(xdotool search --name "Torvane X - Select Download Mirror" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && import -window "$window" "$work/mirror.png"
  fi
  for _ in $(seq 120); do [ -s "$app/maps/$missing_map.map" ] && break; sleep 0.5; done
  if [ -s "$app/maps/$missing_map.map" ]; then
    echo "Installed from the lab mirror: maps\\$missing_map.map ($(stat -c %s "$app/maps/$missing_map.map") bytes)"
  else
    echo "The missing map was not installed."
  fi
  if [ -f "$work/mirror.png" ]; then
    convert "$work/grid.png" "$work/detail.png" "$work/mirror.png" +append "$shot"
  else
    convert "$work/grid.png" "$work/detail.png" +append "$shot"
  fi
else
  sleep 5
  snap "$shot"
fi
echo "Screenshot: $shot"
