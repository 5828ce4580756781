#include "logica/estr_sv.h"

#include <stdexcept>
#include <string>

#include "logica/a_atomico.h"

namespace quilvar {

namespace {

nodo_visual convertir(const nodo_sld& n, std::span<const double> desplazamientos) {
    if (n.numero <= 0) throw std::invalid_argument("a tree node without a number");
    nodo_visual v;
    v.numero = n.numero;
    if (!desplazamientos.empty()) {
        if (static_cast<std::size_t>(n.numero) > desplazamientos.size()) {
            throw std::invalid_argument("no layout offset for node " + std::to_string(n.numero));
        }
        v.desplazamiento = desplazamientos[static_cast<std::size_t>(n.numero) - 1];
    }
    v.resolvente = sust_var(n.resolvente, n.nombres);
    v.unificador = a_sustitucion(n.unificador, n.nombres);
    v.objetivo_padre = a_atomico(n.objetivo_padre, n.nombres);
    v.nivel = n.nivel;
    v.indice = n.indice;
    v.arco = n.arco;
    v.arco_numero = n.arco_numero;
    v.respuesta = a_sustitucion(n.respuesta, n.nombres);
    v.resultado = n.resultado;
    v.ciclo = n.ciclo;
    v.referencia = n.referencia;
    v.numero_hijos = static_cast<std::int32_t>(n.hijos.size());
    return v;
}

}  // namespace

std::vector<nodo_visual> sustituir_variables_sld(const nodo_sld& raiz,
                                                 std::span<const double> desplazamientos) {
    std::vector<nodo_visual> nodos;
    // Pre-order with an explicit stack: (node, index of its parent), children pushed in reverse.
    std::vector<std::pair<const nodo_sld*, std::int32_t>> pendientes{{&raiz, -1}};
    while (!pendientes.empty()) {
        const auto [n, padre] = pendientes.back();
        pendientes.pop_back();
        if (n == nullptr) throw std::invalid_argument("a missing child in the tree");
        nodo_visual v = convertir(*n, desplazamientos);
        v.padre = padre;
        const auto indice = static_cast<std::int32_t>(nodos.size());
        nodos.push_back(std::move(v));
        for (auto it = n->hijos.rbegin(); it != n->hijos.rend(); ++it) {
            pendientes.emplace_back(*it, indice);
        }
    }
    return nodos;
}

std::vector<linea_visual> sustituir_variables_hbv(const programa& p) {
    std::vector<linea_visual> lineas;
    lineas.reserve(p.size());
    for (const hbv& c : p) {
        lineas.push_back({c.numero, a_atomico(c.cabeza, c.nombres), sust_var(c.cuerpo, c.nombres)});
    }
    return lineas;
}

}  // namespace quilvar
