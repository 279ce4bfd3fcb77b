#!/usr/bin/env bash
# Screenshots of the start-up: tools/startup-shots.sh SPLASH.png SETTINGS.png [arch]
# Starts torvanex.exe from a scratch copy in a throwaway Wine session, as on a first start:
# the splash after 2.5 s, then the main window on the settings view (no game folder known).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
splash=$(realpath -m "$1")
settings=$(realpath -m "$2")
arch=${3:-x86_64}
copy=$(mktemp -d /tmp/torvanex-shots.XXXXXX)
trap 'rm -rf "$copy"' EXIT
cp "$root/build/$arch/bin/torvanex.exe" "$root/build/$arch/bin/Pinboard.dll" "$root/build/$arch/bin/docklet.dll" "$copy/"
"$root/tools/wine-session.sh" sh -c "wine '$copy/torvanex.exe' & sleep 2.5; import -window root '$splash'; \
  sleep 7; import -window root '$settings'; wineserver -k"
echo "$splash $settings"
