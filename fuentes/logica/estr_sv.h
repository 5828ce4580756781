// The tree and program in display form: every term replaced by its text.
//
// Nodes are kept flat, in pre-order (node n at index n - 1), each knowing its parent's index;
// this is the order in which the build driver and the exports read them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "motor/sld.h"

namespace quilvar {

struct nodo_visual {
    int numero = 0;
    double desplazamiento = 0.0;  // layout offset from the parent, in layout units
    std::vector<std::string> resolvente;
    std::string unificador;
    std::string objetivo_padre;
    int nivel = 0;
    int indice = 1;
    tipo_arco arco = tipo_arco::clausula;
    int arco_numero = 0;  // clause number, or the cut's owner (0: a cut without owner)
    std::string respuesta;
    resultado_nodo resultado = resultado_nodo::fallo;
    tipo_ciclo ciclo = tipo_ciclo::ciclica;
    int referencia = 0;
    std::int32_t padre = -1;  // index of the parent, -1 at the root
    std::int32_t numero_hijos = 0;
};

struct linea_visual {
    int numero = 0;
    std::string cabeza;
    std::vector<std::string> cuerpo;
};

struct arbol_visual {
    std::vector<nodo_visual> nodos;  // pre-order
    std::vector<linea_visual> programa;
};

// The display tree of a laid-out engine tree, flat in pre-order. `desplazamientos[n - 1]` is the
// layout offset of node n; an empty span leaves every offset 0. Each node's terms are written
// with its own names list. Raises error_sin_nombre for a variable without a name, and
// std::invalid_argument for a record the driver left unnumbered or an offset missing.
[[nodiscard]] std::vector<nodo_visual> sustituir_variables_sld(
    const nodo_sld& raiz, std::span<const double> desplazamientos);

// The program listing: each clause's head and body literals with the clause's own names.
[[nodiscard]] std::vector<linea_visual> sustituir_variables_hbv(const programa& p);

}  // namespace quilvar
