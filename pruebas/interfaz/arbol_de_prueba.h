// Display trees filled by hand, so the window can be driven without the engine.
#pragma once

#include <string>
#include <vector>

#include "logica/estr_sv.h"

namespace quilvar::pruebas {

// Fills one node reached through a clause arc, with arco_numero set to the clause number. The
// unifier, the parent goal and the answer default to "{}", "x" and "{}". numero_hijos is not set
// here, so callers assign it afterwards.
inline nodo_visual nodo(int numero, int padre, int nivel, double desplazamiento,
                        std::vector<std::string> resolvente, resultado_nodo resultado,
                        int clausula, std::string umg = "{}", std::string padre_obj = "x",
                        std::string respuesta = "{}") {
    nodo_visual n;
    n.numero = numero;
    n.padre = padre;
    n.nivel = nivel;
    n.desplazamiento = desplazamiento;
    n.resolvente = std::move(resolvente);
    n.resultado = resultado;
    n.arco = tipo_arco::clausula;
    n.arco_numero = clausula;
    n.unificador = std::move(umg);
    n.objetivo_padre = std::move(padre_obj);
    n.respuesta = std::move(respuesta);
    return n;
}

// The bundled example: abuelo(ana, N) against five clauses.
inline arbol_visual arbol_abuelo() {
    using R = resultado_nodo;
    arbol_visual a;
    a.nodos = {
        nodo(1, -1, 0, 0.0, {"abuelo(ana,N)"}, R::nodo, 0),
        nodo(2, 0, 1, 0.0, {"padre(ana,Y1)", "padre(Y1,N)"}, R::nodo, 5, "{X1/ana,Z1/N}",
             "abuelo(ana,N)"),
        nodo(3, 1, 2, -0.5, {"padre(eva,N)"}, R::fallo, 1, "{Y1/eva}", "padre(ana,Y1)"),
        nodo(4, 1, 2, 0.5, {"padre(luis,N)"}, R::nodo, 2, "{Y1/luis}", "padre(ana,Y1)"),
        nodo(5, 3, 3, -0.5, {}, R::exito, 3, "{N/rosa}", "padre(luis,N)", "{N/rosa}"),
        nodo(6, 3, 3, 0.5, {}, R::exito, 4, "{N/juan}", "padre(luis,N)", "{N/juan}"),
    };
    // Child counts are set after the list is built because nodo takes no such argument. Indices
    // are zero-based positions, matching the padre fields: nodos[3] is node 4 (luis), parent of
    // the two successes 5 and 6.
    a.nodos[0].numero_hijos = 1;
    a.nodos[1].numero_hijos = 2;
    a.nodos[3].numero_hijos = 2;
    a.programa = {{1, "padre(ana,eva)", {}},
                  {2, "padre(ana,luis)", {}},
                  {3, "padre(luis,rosa)", {}},
                  {4, "padre(luis,juan)", {}},
                  {5, "abuelo(X,Z)", {"padre(X,Y)", "padre(Y,Z)"}}};
    return a;
}

// A complete binary tree of the given depth whose leaves fail: many nodes, no success.
inline arbol_visual arbol_binario(int profundidad) {
    arbol_visual a;
    a.programa = {{1, "p", {"p"}}, {2, "p", {"p"}}};
    struct marco {
        int padre;
        int nivel;
        double desplazamiento;
        int clausula;
    };
    // The tree is built depth-first with an explicit stack, starting from a root with padre -1 at
    // level 0.
    std::vector<marco> pila{{-1, 0, 0.0, 0}};
    while (!pila.empty()) {
        const marco m = pila.back();
        pila.pop_back();
        // Node numbers follow insertion order from 1. That makes numero - 1 this node's position
        // in nodos, which is the padre value its children receive.
        const int numero = static_cast<int>(a.nodos.size()) + 1;
        const bool hoja = m.nivel == profundidad;
        a.nodos.push_back(nodo(numero, m.padre, m.nivel, m.desplazamiento, {"p"},
                               hoja ? resultado_nodo::fallo : resultado_nodo::nodo, m.clausula,
                               "{}", m.nivel == 0 ? "x" : "p"));
        if (!hoja) {
            a.nodos.back().numero_hijos = 2;
            // The horizontal spread halves at each level, with ancho = 2^(profundidad - nivel -
            // 1). For depth 3, the root's children sit at ±2, the next level at ±1 and the leaves
            // at ±0.5. With depth 0 the root is a leaf, so this line never runs.
            const double ancho = static_cast<double>(1 << (profundidad - m.nivel - 1));
            pila.push_back({numero - 1, m.nivel + 1, ancho / 2, 2});
            // The left child (clause 1, negative offset) is pushed last so it is popped first.
            // This numbers nodes in pre-order, left before right: for depth 1 the root is 1, its
            // left child 2 and its right child 3.
            pila.push_back({numero - 1, m.nivel + 1, -ancho / 2, 1});
        }
    }
    return a;
}

}  // namespace quilvar::pruebas
