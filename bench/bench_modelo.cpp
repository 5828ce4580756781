// Build driver over a synthetic display tree of a million nodes: flattening plus positions, and
// positions alone (what a change of spacing costs).
#include <benchmark/benchmark.h>

#include <string>

#include "modelo/ejecucion.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_visualizacion.h"

namespace quilvar {
namespace {

// Growth stops when the node vector reaches exactly this size, so `reserve` below fits it.
constexpr int nodos_objetivo = 1'000'000;

// A binary tree in pre-order, 20 levels deep at most, cut off at the node budget; the texts are
// of the length an ordinary program gives (past the small-string buffer).
void crecer(arbol_visual& a, std::int32_t padre, int nivel) {
    // The new node's index is the current size, so `numero` is a 1-based pre-order number.
    const auto indice = static_cast<std::int32_t>(a.nodos.size());
    nodo_visual n;
    n.numero = indice + 1;
    n.padre = padre;
    n.nivel = nivel;
    // This post-increments the parent's child count. The first child gets -0.5 (count 0 becomes 1)
    // and the second gets 0.5. The root gets 0.
    n.desplazamiento = padre < 0 ? 0.0 : (a.nodos[static_cast<std::size_t>(padre)].numero_hijos++ == 0 ? -0.5 : 0.5);
    n.unificador = "{X" + std::to_string(nivel) + "/f(a,Y" + std::to_string(nivel) + ")}";
    n.objetivo_padre = "camino(X" + std::to_string(nivel) + ",Y)";
    n.respuesta = "{X/f(a,Y" + std::to_string(nivel) + ")}";
    n.arco = tipo_arco::clausula;
    // Non-root arcs cycle through 1, 2 and 3 by level.
    n.arco_numero = padre < 0 ? 0 : 1 + nivel % 3;
    // A node is a leaf at level 20 or when it is the node that fills the budget. A full 21-level
    // tree would have 2,097,151 nodes, so the budget cuts the last levels off.
    const bool hoja = nivel == 20 || a.nodos.size() + 1 >= nodos_objetivo;
    // Leaves at odd levels succeed and leaves at even levels fail, so every level-20 leaf fails.
    n.resultado = hoja ? (nivel % 2 ? resultado_nodo::exito : resultado_nodo::fallo) : resultado_nodo::nodo;
    if (n.resultado != resultado_nodo::exito) {
        n.resolvente = {"camino(X" + std::to_string(nivel) + ",Y)", "arco(Y,Z" + std::to_string(nivel) + ")"};
    }
    a.nodos.push_back(std::move(n));
    if (hoja) return;
    // The budget is checked before each child, so a node cut off after its first subtree keeps one
    // child. Recursion is at most 21 deep.
    for (int h = 0; h < 2 && a.nodos.size() < nodos_objetivo; ++h) crecer(a, indice, nivel + 1);
}

const arbol_visual& modelo_de_arbol() {
    // Built once per process. Each benchmark takes a copy or reads it.
    static const arbol_visual a = [] {
        arbol_visual r;
        r.nodos.reserve(nodos_objetivo);
        crecer(r, -1, 0);
        for (int i = 1; i <= 6; ++i) {
            // Six identical clauses numbered 1 to 6.
            r.programa.push_back({i, "camino(X,Y)", {"arco(X,Z)", "camino(Z,Y)"}});
        }
        return r;
    }();
    return a;
}

struct banco {
    informacion_general infoG;
    informacion_visualizacion infoV;
    informacion_construccion infoC;
    informacion_colores infoCol;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    idioma textos;
    arbol_visual siguiente;
    std::unique_ptr<ejecucion> ejec;

    // `ejec` is made last because it is handed the model objects declared above it.
    banco() {
        servicios_ejecucion s;
        s.construccion = [this](const std::string&, const std::string&, const opciones_construccion&) {
            // The service moves `siguiente` out, so each build consumes it and `siguiente` must be
            // refilled before the next build.
            return std::move(siguiente);
        };
        s.textos = &textos;
        ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg, std::move(s));
    }
};

void BM_construir_y_parametrizar(benchmark::State& estado) {
    banco b;
    for (auto _ : estado) {
        estado.PauseTiming();
        // Copying the million-node tree happens with timing paused, so only the build is timed.
        b.siguiente = modelo_de_arbol();
        estado.ResumeTiming();
        if (!b.ejec->construir()) estado.SkipWithError("the build failed");
    }
    estado.counters["nodos"] = static_cast<double>(b.infoG.numero_nodos);
}
BENCHMARK(BM_construir_y_parametrizar)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_parametrizar(benchmark::State& estado) {
    banco b;
    b.siguiente = modelo_de_arbol();
    // Built once outside the loop. Only `parametrizar` is timed.
    if (!b.ejec->construir()) estado.SkipWithError("the build failed");
    int paso = 0;
    for (auto _ : estado) {
        // `paso` % 20 runs 1 to 19 and then 0, so the factor runs 11 to 29 and then 10, and it
        // changes on every iteration.
        b.infoV.factor_horizontal = 10 + (++paso % 20);
        b.ejec->parametrizar();
        benchmark::DoNotOptimize(b.infoG.desplazamiento);
    }
    estado.counters["nodos"] = static_cast<double>(b.infoG.numero_nodos);
}
BENCHMARK(BM_parametrizar)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvar

BENCHMARK_MAIN();
