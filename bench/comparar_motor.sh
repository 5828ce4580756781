#!/bin/sh
# The engine beside the Prolog system's meta-interpreter on the same tree, and the ratio of
# their speeds (above 1: the engine is faster), for the first build of the process (pages
# faulted in fresh) and for a later one (the store's blocks reused, as in the window's rebuilds).
# Usage: bench/comparar_motor.sh [BUILD_DIR] [DEPTH]
set -eu
dir=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cota=${2:-20}

referencia=$(cd "$dir" && swipl metainterprete.pl -- binario.pl "$cota")
echo "Prolog meta-interpreter: $referencia"

salida=$(mktemp)
trap 'rm -f "$salida"' EXIT
"$build/bench/bench_motor" --benchmark_filter="BM_binario.*/$cota/" --benchmark_format=json > "$salida"
python3 - "$referencia" "$salida" <<'PY'
import json, sys
palabras = sys.argv[1].split()
nodos_ref, segundos_ref = int(palabras[1]), float(palabras[3])
ref = nodos_ref / segundos_ref
datos = json.load(open(sys.argv[2]))["benchmarks"]
tiempos, nodos = {}, {}
for b in datos:
    segundos = b["cpu_time"] / 1000.0  # reported in milliseconds
    nombre = b["name"].split("/")[0]
    tiempos[nombre], nodos[nombre] = segundos, b["nodos"]
    print(f'{b["name"]}: {int(b["nodos"])} nodes, {segundos:.2f} s cpu, '
          f'{b["nodos"] / segundos:,.0f} nodes/s, {b["bytes_por_nodo"]:.0f} bytes/node')
print(f"reference: {nodos_ref} nodes, {ref:,.0f} nodes/s")
for nombre, texto in (("BM_binario_en_frio", "first build"), ("BM_binario", "later build")):
    if nombre in tiempos:
        print(f'speed ratio engine / meta-interpreter, {texto}: '
              f'{nodos[nombre] / tiempos[nombre] / ref:.2f}')
if "BM_binario_distinto" in tiempos and "BM_binario_distinto_ciclos" in tiempos:
    print(f'cycle switch on / off, same tree: '
          f'{tiempos["BM_binario_distinto_ciclos"] / tiempos["BM_binario_distinto"]:.2f}')
PY
