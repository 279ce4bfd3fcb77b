#!/usr/bin/env bash
# Screenshot of one gallery page: tools/gallery-shot.sh PAGE OUTPUT.png [arch]
# Runs build/<arch>/bin/gallery.exe in a throwaway Wine session and converts its BMP.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$1
out=$(realpath -m "$2")
arch=${3:-x86_64}
bmp=$(mktemp /tmp/gallery.XXXXXX.bmp)
trap 'rm -f "$bmp"' EXIT
"$root/tools/wine-session.sh" wine "$root/build/$arch/bin/gallery.exe" "$page" "$(winepath -w "$bmp" 2>/dev/null || echo "Z:$bmp")"
convert "$bmp" "$out"
echo "$out"
