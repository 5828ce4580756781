// The engine's speed and memory on an exponential tree: every node built with its resolvent,
// unifier, answer and names. comparar_motor.sh sets these figures beside the Prolog system's
// own meta-interpreter counting the same tree.
//
// The first build of a process writes pages never touched before, which the system must fault
// in and zero; later builds (the window rebuilds on every key) reuse the store's blocks. Both
// are measured: BM_binario_en_frio runs first, the others after it.
#include <benchmark/benchmark.h>

#include <string>

#include "disposicion/drawingtree.h"
#include "logica/estr_sv.h"
#include "motor/resolver.h"

namespace {

using namespace quilvar;

const std::string raiz = QUILVAR_RAIZ "/bench/";

opciones_construccion opciones(int profundidad, bool ciclos) {
    opciones_construccion o;
    o.profundidad = profundidad;
    o.reglas.ciclos = ciclos;
    return o;
}

void construir(benchmark::State& estado, const char* programa, bool ciclos) {
    const auto o = opciones(static_cast<int>(estado.range(0)), ciclos);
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
void BM_binario_en_frio(benchmark::State& estado) {
    // The Prolog system starts outside the measure, as it does for the meta-interpreter.
    (void)resolver(raiz + "binario_objetivo.pl", raiz + "binario.pl", opciones(1, false));
    construir(estado, "binario.pl", false);
}
void BM_binario(benchmark::State& estado) { construir(estado, "binario.pl", false); }
// The same shape with s and t: no two nodes repeat, so the switch on builds the whole tree too
// and pays for the key of every earlier node.
void BM_binario_distinto(benchmark::State& estado) { construir(estado, "binario_distinto.pl", false); }
void BM_binario_distinto_ciclos(benchmark::State& estado) {
    construir(estado, "binario_distinto.pl", true);
}

// The whole entry of the build driver: engine, layout and display texts.
void BM_resolver_xpce(benchmark::State& estado) {
    const auto o = opciones(static_cast<int>(estado.range(0)), false);
    std::size_t nodos = 0;
    for (auto _ : estado) {
        const arbol_visual v = resolver_xpce(raiz + "binario_objetivo.pl", raiz + "binario.pl", o);
        nodos = v.nodos.size();
        benchmark::DoNotOptimize(v.nodos.data());
    }
    estado.counters["nodos"] = static_cast<double>(nodos);
    estado.counters["nodos_por_segundo"] =
        benchmark::Counter(static_cast<double>(nodos), benchmark::Counter::kIsIterationInvariantRate);
}

// The display conversion alone, on a tree built and laid out beforehand.
void BM_sustituir_variables_sld(benchmark::State& estado) {
    const auto arbol = resolver(raiz + "binario_objetivo.pl", raiz + "binario.pl",
                                opciones(static_cast<int>(estado.range(0)), false));
    const std::vector<double> desplazamientos = design(*arbol.raiz, arbol.numero_nodos);
    for (auto _ : estado) {
        ambito_almacen ambito(*arbol.memoria);
        const auto nodos = sustituir_variables_sld(*arbol.raiz, desplazamientos);
        benchmark::DoNotOptimize(nodos.data());
    }
    estado.counters["nodos_por_segundo"] = benchmark::Counter(
        static_cast<double>(arbol.numero_nodos), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_binario_en_frio)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_binario)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_binario_distinto)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_binario_distinto_ciclos)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
// Depth 18: 786,430 nodes; 19: 1,572,862.
BENCHMARK(BM_resolver_xpce)->Arg(18)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_sustituir_variables_sld)->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
