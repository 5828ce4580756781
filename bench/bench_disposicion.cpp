// Layout of big trees: a complete binary tree and a long narrow one, about a million nodes each.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "disposicion/drawingtree.h"

namespace {

using quilvar::nodo_sld;

struct arbol {
    std::deque<nodo_sld> nodos;
    std::deque<std::vector<nodo_sld*>> hijos;
    nodo_sld* raiz = nullptr;
};

// Complete binary tree of the given depth, numbered in pre-order.
arbol binario(int profundidad) {
    arbol a;
    struct pendiente {
        nodo_sld* nodo;
        int nivel;
    };
    a.raiz = &a.nodos.emplace_back();
    std::vector<pendiente> pila{{a.raiz, 0}};
    int numero = 0;
    while (!pila.empty()) {
        auto [n, nivel] = pila.back();
        pila.pop_back();
        n->numero = ++numero;
        if (nivel == profundidad) continue;
        nodo_sld* i = &a.nodos.emplace_back();
        nodo_sld* d = &a.nodos.emplace_back();
        n->hijos = a.hijos.emplace_back(std::vector<nodo_sld*>{i, d});
        pila.push_back({d, nivel + 1});
        pila.push_back({i, nivel + 1});
    }
    return a;
}

// Every spine node has a small subtree on the left (a node with two leaves) and the spine on
// the right: narrow, and as deep as a third of its nodes.
arbol estrecho(int largo) {
    arbol a;
    a.raiz = &a.nodos.emplace_back();
    nodo_sld* espina = a.raiz;
    for (int i = 0; i < largo; ++i) {
        nodo_sld* lado = &a.nodos.emplace_back();
        nodo_sld* h1 = &a.nodos.emplace_back();
        nodo_sld* h2 = &a.nodos.emplace_back();
        lado->hijos = a.hijos.emplace_back(std::vector<nodo_sld*>{h1, h2});
        nodo_sld* siguiente = &a.nodos.emplace_back();
        espina->hijos = a.hijos.emplace_back(std::vector<nodo_sld*>{lado, siguiente});
        espina = siguiente;
    }
    int numero = 0;
    for (auto& n : a.nodos) n.numero = ++numero;  // made in pre-order
    return a;
}

void disenar(benchmark::State& estado, const arbol& a) {
    for (auto _ : estado) {
        auto d = quilvar::design(*a.raiz, a.nodos.size());
        benchmark::DoNotOptimize(d.data());
    }
    estado.counters["nodos"] = static_cast<double>(a.nodos.size());
    estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations() * a.nodos.size()));
}

void BM_design_binario_1M(benchmark::State& estado) {
    static const arbol a = binario(19);  // 2^20 - 1 nodes
    disenar(estado, a);
}
BENCHMARK(BM_design_binario_1M)->Unit(benchmark::kMillisecond);

void BM_design_estrecho_1M(benchmark::State& estado) {
    static const arbol a = estrecho(250000);  // 1,000,001 nodes, 250,000 deep
    disenar(estado, a);
}
BENCHMARK(BM_design_estrecho_1M)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
