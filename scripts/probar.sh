#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar.sh"
directorio="${QUILVAR_BUILD:-$raiz/build}"
ctest --test-dir "$directorio" --output-on-failure -j "$(nproc)"
