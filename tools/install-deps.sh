#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, only the packages still missing.
# Needs root (or sudo) the first time; does nothing when everything is present.
set -euo pipefail

# Wine's preloaders keep the addresses Windows programs expect free before anything else
# lands there: without them a program now and then dies at start, printing nothing ("failed
# to map the shared user data"), when the system happened to put something at one of them.
packages=(cmake make g++ zlib1g-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev mingw-w64-tools
          googletest qstat wine wine64 wine32:i386 wine64-preloader wine32-preloader:i386 fonts-wine xvfb xauth xdotool
          imagemagick fonts-liberation)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# gamedig from the npm registry: one of the two reference clients that read the lab servers.
root=$(cd "$(dirname "$0")/.." && pwd)
npm_dir="$root/build/npm"
if [ ! -f "$npm_dir/node_modules/gamedig/package.json" ]; then
  if ! command -v npm >/dev/null; then
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends nodejs npm
  fi
  mkdir -p "$npm_dir"
  npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error gamedig@5.3.3
fi
