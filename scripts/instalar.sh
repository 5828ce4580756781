#!/usr/bin/env bash
# Installs every Debian package Quilvar needs to build, test and open its window, then
# configures and builds. Safe to run again: it only installs what is missing.
set -euo pipefail

paquetes=(
    build-essential cmake pkg-config
    swi-prolog-core
    qt6-base-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation
    xvfb xauth ghostscript
)

faltan=()
for p in "${paquetes[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        faltan+=("$p")
    fi
done

if [ ${#faltan[@]} -gt 0 ]; then
    como_root=()
    if [ "$(id -u)" -ne 0 ]; then como_root=(sudo); fi
    echo "Installing: ${faltan[*]}"
    "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltan[@]}"
fi

raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
directorio="${QUILVAR_BUILD:-$raiz/build}"
cmake -S "$raiz" -B "$directorio" -DCMAKE_BUILD_TYPE="${QUILVAR_BUILD_TYPE:-Release}" ${QUILVAR_CMAKE_ARGS:-}
cmake --build "$directorio" -j "$(nproc)"
