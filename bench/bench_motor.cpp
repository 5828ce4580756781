// The engine's speed and memory on an exponential tree: every node built with its resolvent,
// unifier, answer and names. comparar_motor.sh sets these figures beside the Prolog system's
// own meta-interpreter counting the same tree.
#include <benchmark/benchmark.h>

#include <string>

#include "motor/resolver.h"

namespace {

using namespace quilvar;

const std::string raiz = QUILVAR_RAIZ "/bench/";

void construir(benchmark::State& estado, const char* programa, bool ciclos) {
    opciones_construccion o;
    o.profundidad = static_cast<int>(estado.range(0));
    o.reglas.ciclos = ciclos;
    std::size_t nodos = 0, bytes = 0;
    for (auto _ : estado) {
        const auto arbol = resolver(raiz + "binario_objetivo.pl", raiz + programa, o);
        nodos = arbol.numero_nodos;
        bytes = arbol.memoria->bytes_totales();
        benchmark::DoNotOptimize(arbol.raiz);
    }
    estado.SetItemsProcessed(static_cast<std::int64_t>(nodos) * estado.iterations());
    estado.counters["nodos"] = static_cast<double>(nodos);
    estado.counters["bytes_por_nodo"] = static_cast<double>(bytes) / static_cast<double>(nodos);
    estado.counters["nodos_por_segundo"] =
        benchmark::Counter(static_cast<double>(nodos), benchmark::Counter::kIsIterationInvariantRate);
}

// bin(0). bin(s(X)) :- bin(X). bin(s(X)) :- bin(X).  Branches repeat each other: with the
// cycle switch on the tree collapses, so only the switch off builds it whole.
void BM_binario(benchmark::State& estado) { construir(estado, "binario.pl", false); }
// The same shape with s and t: no two nodes repeat, so the switch on builds the whole tree too
// and pays for the table of every earlier node.
void BM_binario_distinto(benchmark::State& estado) { construir(estado, "binario_distinto.pl", false); }
void BM_binario_distinto_ciclos(benchmark::State& estado) {
    construir(estado, "binario_distinto.pl", true);
}

BENCHMARK(BM_binario)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_binario_distinto)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_binario_distinto_ciclos)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
