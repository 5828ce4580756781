#!/usr/bin/env bash
# Sets up, builds and opens Quilvar on the bundled example.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar.sh"
cd "$raiz"
quilvar="${QUILVAR_BUILD:-$raiz/build}/quilvar"
if "$quilvar" --help-window >/dev/null 2>&1; then
    exec "$quilvar" "$@"
fi
# Without the window, the example's tree is printed on the terminal.
exec "$quilvar" --program ejemplos/programa.pl --goal ejemplos/objetivo.pl --print
