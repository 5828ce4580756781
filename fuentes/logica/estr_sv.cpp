#include "logica/estr_sv.h"

#include <stdexcept>
#include <string>

#include "logica/a_atomico.h"
#include "logica/almacen.h"
#include "motor/respuestas.h"
#include "motor/sustitucion.h"

namespace quilvar {

namespace {

// A text written into a reused buffer and then copied at its exact size: one allocation for a
// text past the small-string buffer, where appending would reallocate as it grows.
template <typename F>
std::string texto_de(std::string& buffer, F&& escribir_en) {
    buffer.clear();
    escribir_en(buffer);
    return std::string(buffer);
}

// Fills the record `v`, already in place in the vector: a million records are not moved.
void convertir(const nodo_sld& n, std::span<const ligadura> respuesta,
               std::span<const double> desplazamientos, nodo_visual& v) {
    thread_local std::string buffer;
    if (n.numero <= 0) throw std::invalid_argument("a tree node without a number");
    v.numero = n.numero;
    if (!desplazamientos.empty()) {
        if (static_cast<std::size_t>(n.numero) > desplazamientos.size()) {
            throw std::invalid_argument("no layout offset for node " + std::to_string(n.numero));
        }
        v.desplazamiento = desplazamientos[static_cast<std::size_t>(n.numero) - 1];
    }
    v.resolvente.reserve(n.resolvente.size());
    for (const termino l : n.resolvente) {
        v.resolvente.push_back(texto_de(buffer, [&](std::string& d) { escribir(d, l, n.nombres); }));
    }
    v.unificador = texto_de(buffer, [&](std::string& d) { escribir_sustitucion(d, n.unificador, n.nombres); });
    v.objetivo_padre = texto_de(buffer, [&](std::string& d) { escribir(d, n.objetivo_padre, n.nombres); });
    v.nivel = n.nivel;
    v.indice = n.indice;
    v.arco = n.arco;
    v.arco_numero = n.arco_numero;
    v.respuesta = texto_de(buffer, [&](std::string& d) { escribir_sustitucion(d, respuesta, n.nombres); });
    v.resultado = n.resultado;
    v.ciclo = n.ciclo;
    v.referencia = n.referencia;
    v.numero_hijos = static_cast<std::int32_t>(n.hijos.size());
}

}  // namespace

std::vector<nodo_visual> sustituir_variables_sld(const nodo_sld& raiz,
                                                 std::span<const double> desplazamientos) {
    std::vector<nodo_visual> nodos;
    if (!desplazamientos.empty()) nodos.reserve(desplazamientos.size());
    // The answers of the branch being walked, one per depth, made in a scratch store used as a
    // stack: a node's answer is its parent's updated by its unifier, and is written and dropped.
    almacen borrador;
    struct en_rama {
        std::span<const ligadura> respuesta;
        almacen::posicion marca;  // where the answer of the next depth starts
    };
    std::vector<en_rama> rama;
    sustitucion respuesta;  // where each answer is made before its copy into the scratch store
    // Pre-order with an explicit stack: (node, index of its parent, depth), children pushed in
    // reverse.
    struct pendiente {
        const nodo_sld* nodo;
        std::int32_t padre;
        std::size_t profundidad;
    };
    std::vector<pendiente> pendientes{{&raiz, -1, 0}};
    while (!pendientes.empty()) {
        const auto [n, padre, d] = pendientes.back();
        pendientes.pop_back();
        if (n == nullptr) throw std::invalid_argument("a missing child in the tree");
        rama.resize(d + 1);
        {
            ambito_almacen ambito(borrador);
            if (d > 0) borrador.volver_a(rama[d - 1].marca);
            if (d == 0) {
                rama[0].respuesta = copiar_en_almacen(crear_registro_RC(n->nombres));
            } else if (n->unificador.empty()) {
                rama[d].respuesta = rama[d - 1].respuesta;
            } else {
                calcular_RC(rama[d - 1].respuesta, n->unificador, respuesta);
                rama[d].respuesta = copiar_en_almacen(respuesta);
            }
            rama[d].marca = borrador.marca();
        }
        const auto indice = static_cast<std::int32_t>(nodos.size());
        nodo_visual& v = nodos.emplace_back();
        convertir(*n, rama[d].respuesta, desplazamientos, v);
        v.padre = padre;
        for (auto it = n->hijos.rbegin(); it != n->hijos.rend(); ++it) {
            pendientes.push_back({*it, indice, d + 1});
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
