// Selection and search rules: which literal a node resolves and in which order its clause
// children come. The random rules draw from one process-wide generator (see sembrar_azar).
#pragma once

#include <cstddef>
#include <vector>

#include "motor/sld.h"

namespace quilvar {

// A uniform draw in 0 .. n - 1 (n >= 1) from the generator behind the random rules.
[[nodiscard]] std::size_t sorteo(std::size_t n);

// The 1-based index of the literal to resolve in a resolvent of `longitud` literals (>= 1).
// The random rule draws even for one literal, so the generator's sequence depends only on
// how many nodes were expanded.
[[nodiscard]] std::size_t elegir_literal(regla_seleccion regla, std::size_t longitud);

// A random permutation: one draw per element, taking out the drawn element each time.
template <typename T>
[[nodiscard]] std::vector<T> barajar(std::vector<T> lista) {
    std::vector<T> resultado;
    resultado.reserve(lista.size());
    while (!lista.empty()) {
        const std::size_t i = sorteo(lista.size());
        resultado.push_back(std::move(lista[i]));
        lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return resultado;
}

// The candidates (in program order) in the order the search rule makes children of them.
template <typename T>
[[nodiscard]] std::vector<T> ordenar_candidatos(regla_busqueda regla, std::vector<T> candidatos) {
    switch (regla) {
        case regla_busqueda::arriba: return candidatos;
        case regla_busqueda::abajo: return {candidatos.rbegin(), candidatos.rend()};
        case regla_busqueda::indeterminada: break;
    }
    return barajar(std::move(candidatos));
}

}  // namespace quilvar
