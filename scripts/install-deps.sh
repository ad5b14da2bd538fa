#!/bin/sh
# Installs the Debian packages Feltmark needs to build, run and test.
# Only what is missing is installed, so a second run is quick.
set -e

PACKAGES="
build-essential cmake ninja-build pkg-config
qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev
libopenal-dev libsndfile1-dev zlib1g-dev libsquish-dev libssl-dev
libgtest-dev libgmock-dev libbenchmark-dev traceroute
fonts-liberation2 xvfb xauth imagemagick xdotool espeak-ng sox
clang libclang-rt-14-dev
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
