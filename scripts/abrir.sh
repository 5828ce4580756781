#!/usr/bin/env bash
# Sets up, builds and opens Quilvar on the bundled example.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar.sh"
cd "$raiz"
quilvar="${QUILVAR_BUILD:-$raiz/build}/quilvar"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on; the example's tree:" >&2
    exec "$quilvar" --program ejemplos/programa.pl --goal ejemplos/objetivo.pl --print
fi
exec "$quilvar" "$@"
