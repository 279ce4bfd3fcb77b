#!/usr/bin/env bash
# Screenshots of the main window's nine views at one client size:
#   tools/views-shots.sh WIDTH HEIGHT FOLDER [arch]
# Runs build/<arch>/bin/torvanex_views_shot.exe in a throwaway Wine session whose screen is
# large enough for the window, and leaves FOLDER/01-servers.png ... 09-about.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
width=$1
height=$2
out=$(realpath -m "$3")
arch=${4:-x86_64}
mkdir -p "$out"
work=$(mktemp -d /tmp/torvanex-views.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$root/build/$arch/bin/torvanex_views_shot.exe" "$root/build/$arch/bin/Pinboard.dll" "$root/build/$arch/bin/docklet.dll" "$work/"
TORVANE_SCREEN="$((width + 200))x$((height + 200))" "$root/tools/wine-session.sh" \
  wine "$work/torvanex_views_shot.exe" "$width" "$height" "$(winepath -w "$work" 2>/dev/null || echo "Z:$work")"
for bmp in "$work"/*.bmp; do
  convert "$bmp" "$out/$(basename "${bmp%.bmp}").png"
done
ls "$out"
