// Display texts per second: our writer against the Prolog system's writeq, on the short
// literals and unifiers a tree is made of.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "logica/a_atomico.h"
#include "logica/prolog.h"

namespace quilvar {
namespace {

// Terms to format, plus the names under which the shared variables are printed.
struct muestra {
    std::vector<termino> literales;
    std::vector<sustitucion> unificadores;
    lista_nombres nombres;
};

// Literals of the kind a tree shows: app(T1,Y,[]), X is Y+1, [a,b|T], p(X,'hello world'), ...
const muestra& datos() {
    // Built once per process and shared by every text benchmark.
    static const muestra m = [] {
        muestra r;
        std::vector<termino> v;
        // Eight fresh variables. Index i in `v` is printed under the i-th name of this list, so
        // v[0] is X and v[7] is X12.
        for (const char* n : {"X", "Y", "T1", "L1", "H1", "R1", "_A", "X12"}) {
            v.push_back(termino::variable_nueva());
            r.nombres.push_back({internar(n), v.back()});
        }
        const auto a = [](const char* s) { return termino::de_atomo(s); };
        const auto c = [](const char* f, std::initializer_list<termino> args) {
            return termino::compuesto(f, args);
        };
        // Builds a list with an explicit tail, so an open tail like [a|T1] can be written.
        const auto l = [](std::initializer_list<termino> e, termino cola) {
            return termino::lista(std::vector<termino>(e), cola);
        };
        const termino uno = termino::de_entero(1);
        // The literals cover operators (is, +, =, \+), a quoted atom, partial lists, nested
        // compounds, a negative integer and a bare atom.
        r.literales = {
            c("app", {v[2], v[1], lista_vacia()}),
            c("app", {l({a("a")}, v[2]), v[3], l({v[4]}, v[5])}),
            c("is", {v[0], c("+", {v[1], uno})}),
            c("p", {v[0], a("hello world")}),
            c("\\+", {c("q", {v[0], v[6]})}),
            c("nat", {c("s", {c("s", {c("s", {termino::de_entero(0)})})})}),
            c("=", {v[7], c("-", {a("a"), termino::de_entero(-1)})}),
            a("!"),
        };
        // Three substitutions; the last one is empty, so formatting an empty unifier is measured
        // too.
        r.unificadores = {
            {{v[0], l({a("a")}, v[2])}, {v[3], v[1]}, {v[4], a("a")}, {v[5], lista_vacia()}},
            {{v[0], c("+", {v[1], uno})}},
            {},
        };
        return r;
    }();
    return m;
}

// Cycles through the literals in turn so each gets the same weight. a_atomico returns a new string
// every time.
void literales_a_atomico(benchmark::State& estado) {
    const auto& m = datos();
    std::size_t i = 0;
    for (auto _ : estado) {
        std::string s = a_atomico(m.literales[i++ % m.literales.size()], m.nombres);
        benchmark::DoNotOptimize(s);
    }
    // kIsRate divides the iteration count by elapsed time, giving texts per second.
    estado.counters["textos/s"] =
        benchmark::Counter(static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(literales_a_atomico);

// escribir appends to one reused string cleared each time, so this variant reuses a single buffer
// instead of getting a new string per text.
void literales_escribir(benchmark::State& estado) {
    const auto& m = datos();
    std::string s;
    std::size_t i = 0;
    for (auto _ : estado) {
        s.clear();
        escribir(s, m.literales[i++ % m.literales.size()], m.nombres);
        benchmark::DoNotOptimize(s.data());
    }
    estado.counters["textos/s"] =
        benchmark::Counter(static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(literales_escribir);

// Same rotation through the Prolog system's writeq, for comparison with our writer.
void literales_escribir_q(benchmark::State& estado) {
    const auto& m = datos();
    std::size_t i = 0;
    for (auto _ : estado) {
        std::string s = prolog::escribir_q(m.literales[i++ % m.literales.size()], m.nombres);
        benchmark::DoNotOptimize(s);
    }
    estado.counters["textos/s"] =
        benchmark::Counter(static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(literales_escribir_q);

// Rotates through the three unifiers, including the empty one.
void unificadores_a_sustitucion(benchmark::State& estado) {
    const auto& m = datos();
    std::size_t i = 0;
    for (auto _ : estado) {
        std::string s = a_sustitucion(m.unificadores[i++ % m.unificadores.size()], m.nombres);
        benchmark::DoNotOptimize(s);
    }
    estado.counters["textos/s"] =
        benchmark::Counter(static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(unificadores_a_sustitucion);

void lista_larga(benchmark::State& estado) {
    const auto& m = datos();
    // A list of range(0) copies of the first literal, 100,000 elements with the registered
    // argument.
    const std::vector<termino> elementos(static_cast<std::size_t>(estado.range(0)), m.literales[0]);
    const termino t = termino::lista(elementos);
    for (auto _ : estado) {
        std::string s = a_atomico(t, m.nombres);
        benchmark::DoNotOptimize(s);
    }
    // Items are list elements, so the rate reads as elements written per second.
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(lista_larga)->Arg(100000);

}  // namespace
}  // namespace quilvar

BENCHMARK_MAIN();
