#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the packs need; skips
# the install when every one of them is already there.
set -euo pipefail

packages=(qt6-base-dev qt6-multimedia-dev libsqlitecpp-dev libsqlite3-dev sqlite3 cmake g++
          xvfb xdotool x11-utils libx11-dev fonts-liberation imagemagick pulseaudio pulseaudio-utils
          sox
          # The fuzz targets: clang++ with libFuzzer and its sanitizer runtimes.
          clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "Installing: ${missing[*]}"
sudo=()
((EUID == 0)) || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
