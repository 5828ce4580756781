// The logic core: reading a 10,000-clause program, and the unifier on clause heads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "logica/hbvs.h"
#include "logica/prolog.h"
#include "logica/umg.h"

namespace {

using namespace quilvar;

// Writes 10,000 clauses that differ only in their first argument. The stream closes when the
// function returns, before the path is handed back, so the reader sees the whole file.
std::string programa_grande() {
    const auto ruta = std::filesystem::temp_directory_path() / "quilvar_bench_10000.pl";
    std::ofstream f(ruta);
    for (int i = 0; i < 10000; ++i) {
        // Each clause mixes an integer, a list pattern, a nested compound, a string, a body with
        // an anonymous variable and a cut.
        f << "p(" << i << ", X, [X|Ys], f(g(Y), \"s\")) :- q(Ys, Y), r(X, _), !.\n";
    }
    return ruta.string();
}

void BM_leer_programa_10000(benchmark::State& estado) {
    // Function-static, so the file is written once per process, before the timed loop starts.
    static const std::string ruta = programa_grande();
    for (auto _ : estado) {
        auto p = leer_programa(ruta);
        benchmark::DoNotOptimize(p.data());
    }
    estado.SetItemsProcessed(estado.iterations() * 10000);
}
BENCHMARK(BM_leer_programa_10000)->Unit(benchmark::kMillisecond);

// Parses one term from text and keeps only its term.
termino leer(const char* texto) { return prolog::leer_texto(texto)->t; }

// app/3 heads renamed apart against typical goals, then the unifier applied to the body.
void BM_umg_aplicar_app(benchmark::State& estado) {
    const programa app{
        tokenizar_termino(1, leer("app([], L, L)."), {}),
        tokenizar_termino(2, leer("app([X|Xs], Ys, [X|Zs]) :- app(Xs, Ys, Zs)."), {}),
    };
    const termino metas[] = {leer("app([a, b, c], [d], R)."), leer("app(A, B, [1, 2, 3, 4])."),
                             leer("app([f(X), g(Y, Z)], T, [f(1), g(2, 3), h])."), };
    // The clauses get a names entry for each free variable, all under the interned name V. Head
    // and body are gathered together so variables that appear only in the body are included.
    programa renombrado = app;
    for (auto& c : renombrado) {
        std::vector<termino> ts{c.cabeza};
        ts.insert(ts.end(), c.cuerpo.begin(), c.cuerpo.end());
        for (const termino v : variables_libres(ts)) c.nombres.push_back({internar("V"), v});
    }
    std::size_t unificados = 0;
    for (auto _ : estado) {
        for (const termino meta : metas) {
            for (const auto& c : renombrado) {
                // The renaming is inside the timed loop, so each attempt pays for a fresh copy of
                // the clause.
                const hbv copia = renombrar_clausula(c, 3);
                if (const auto s = umg(meta, copia.cabeza)) {
                    // The body is rewritten only when the head unifies. Per iteration, 4 of the 6
                    // attempts succeed: goals one and three match only the second clause, and goal
                    // two matches both.
                    const auto cuerpo = aplicar_lista(*s, copia.cuerpo);
                    benchmark::DoNotOptimize(cuerpo.data());
                    ++unificados;
                }
            }
        }
    }
    // 6 is 3 goals times 2 clauses, so failed attempts count as items too.
    estado.SetItemsProcessed(estado.iterations() * 6);
    // Keeps the success count observable so the loop's work cannot be dropped.
    benchmark::DoNotOptimize(unificados);
}
BENCHMARK(BM_umg_aplicar_app);

}  // namespace

BENCHMARK_MAIN();
