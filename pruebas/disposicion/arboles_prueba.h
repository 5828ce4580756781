// Hand-made engine trees for the layout: a shape written as nested parentheses, "()" a leaf,
// "(()())" a node with two leaves; numbers follow pre-order from 1 as the engine gives them.
#pragma once

#include <deque>
#include <random>
#include <string_view>
#include <vector>

#include "motor/sld.h"

namespace quilvar::pruebas {

// Nodes live in a deque, so pointers to them stay valid while more are added; each node's hijos
// span points into a vector kept in m_hijos.
class arbol_prueba {
public:
    explicit arbol_prueba(std::string_view forma) {
        std::size_t i = 0;
        m_raiz = leer(forma, i);
    }
    // A random tree of about `n` nodes; `ancho` bounds the children of a node.
    arbol_prueba(std::mt19937& azar, std::size_t n, int ancho) {
        // Picks a random open node, gives it 1 to ancho children, and removes it from the open
        // list, so each node is expanded at most once. Growth stops at n nodes or when no node is
        // open, and nodes never expanded stay fallo leaves.
        m_raiz = nuevo();
        std::vector<nodo_sld*> abiertos{m_raiz};
        std::vector<std::vector<nodo_sld*>> hijos(1);
        std::vector<nodo_sld*> orden{m_raiz};
        while (m_nodos.size() < n && !abiertos.empty()) {
            std::uniform_int_distribution<std::size_t> cual(0, abiertos.size() - 1);
            const std::size_t j = cual(azar);
            nodo_sld* padre = abiertos[j];
            abiertos[j] = abiertos.back();
            abiertos.pop_back();
            const int k = std::uniform_int_distribution<int>(1, ancho)(azar);
            auto& lista = m_hijos.emplace_back();
            for (int c = 0; c < k && m_nodos.size() < n; ++c) {
                nodo_sld* h = nuevo();
                lista.push_back(h);
                abiertos.push_back(h);
            }
            // The span points into the vector just added to m_hijos, which the deque keeps in
            // place.
            padre->hijos = lista;
            padre->resultado = resultado_nodo::nodo;
        }
        int numero = 0;
        // Numbers are given only once the shape is fixed, because nodes were made in random order,
        // not pre-order.
        numerar(m_raiz, numero);
    }

    [[nodiscard]] const nodo_sld& raiz() const { return *m_raiz; }
    [[nodiscard]] std::size_t tamano() const { return m_nodos.size(); }
    [[nodiscard]] std::deque<nodo_sld>& nodos() { return m_nodos; }

private:
    nodo_sld* nuevo() {
        auto& n = m_nodos.emplace_back();
        n.resultado = resultado_nodo::fallo;
        return &n;
    }
    nodo_sld* leer(std::string_view f, std::size_t& i) {
        nodo_sld* n = nuevo();
        // A node is made before its children, so its creation count is its pre-order number:
        // "(()())" numbers the parent 1 and the leaves 2 and 3.
        n->numero = static_cast<int>(m_nodos.size());
        ++i;  // '('
        std::vector<nodo_sld*> hijos;
        while (i < f.size() && f[i] == '(') hijos.push_back(leer(f, i));
        // The character after the children is taken as the closing ')'.
        ++i;  // ')'
        if (!hijos.empty()) {
            n->hijos = m_hijos.emplace_back(std::move(hijos));
            n->resultado = resultado_nodo::nodo;
        }
        return n;
    }
    static void numerar(nodo_sld* raiz, int& numero) {
        std::vector<nodo_sld*> pila{raiz};
        while (!pila.empty()) {
            nodo_sld* n = pila.back();
            pila.pop_back();
            // Children are pushed in reverse so that the first child is popped, and numbered,
            // next.
            n->numero = ++numero;
            for (auto it = n->hijos.rbegin(); it != n->hijos.rend(); ++it) pila.push_back(*it);
        }
    }

    std::deque<nodo_sld> m_nodos;
    std::deque<std::vector<nodo_sld*>> m_hijos;
    nodo_sld* m_raiz = nullptr;
};

}  // namespace quilvar::pruebas
