#!/bin/sh
# The engine beside the Prolog system's meta-interpreter on the same tree, and the ratio of
# their speeds (above 1: the engine is faster). Usage: bench/comparar_motor.sh [BUILD_DIR] [DEPTH]
set -eu
dir=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cota=${2:-20}

referencia=$(cd "$dir" && swipl metainterprete.pl -- binario.pl "$cota")
echo "Prolog meta-interpreter: $referencia"

"$build/bench/bench_motor" --benchmark_filter="BM_binario.*/$cota/" --benchmark_format=json \
    > /tmp/bench_motor_$$.json
python3 - "$referencia" /tmp/bench_motor_$$.json <<'PY'
import json, sys
palabras = sys.argv[1].split()
nodos_ref, segundos_ref = int(palabras[1]), float(palabras[3])
ref = nodos_ref / segundos_ref
datos = json.load(open(sys.argv[2]))["benchmarks"]
tiempos = {}
for b in datos:
    segundos = b["cpu_time"] / 1000.0  # reported in milliseconds
    tiempos[b["name"].split("/")[0]] = segundos
    print(f'{b["name"]}: {int(b["nodos"])} nodes, {segundos:.2f} s cpu, '
          f'{b["nodos"] / segundos:,.0f} nodes/s, {b["bytes_por_nodo"]:.0f} bytes/node')
print(f"reference: {nodos_ref} nodes, {ref:,.0f} nodes/s")
if "BM_binario" in tiempos:
    motor = [b for b in datos if b["name"].startswith("BM_binario/")][0]
    print(f'speed ratio engine / meta-interpreter: {motor["nodos"] / tiempos["BM_binario"] / ref:.2f}')
if "BM_binario_distinto" in tiempos and "BM_binario_distinto_ciclos" in tiempos:
    print(f'cycle switch on / off, same tree: '
          f'{tiempos["BM_binario_distinto_ciclos"] / tiempos["BM_binario_distinto"]:.2f}')
PY
rm -f /tmp/bench_motor_$$.json
