/*
 * Maps rule words to their enums and back. Every random choice draws from one shared mt19937_64
 * behind a mutex, so draws from different threads are serialised and a seed set by sembrar_azar
 * fixes the draws that follow.
 */
#include "motor/reglas.h"

#include <mutex>
#include <random>

#include "motor/resolver_xpce.h"

namespace quilvar {

namespace {

struct generador {
    std::mutex cerrojo;
    // Seeded from std::random_device unless sembrar_azar reseeds it.
    std::mt19937_64 motor{std::random_device{}()};
};

generador& azar() {
    static generador g;
    return g;
}

}  // namespace

regla_busqueda regla_busqueda_de(std::string_view palabra) {
    if (palabra == "arriba") return regla_busqueda::arriba;
    if (palabra == "abajo") return regla_busqueda::abajo;
    // Any other word gives indeterminada.
    return regla_busqueda::indeterminada;
}

regla_seleccion regla_seleccion_de(std::string_view palabra) {
    if (palabra == "izquierda") return regla_seleccion::izquierda;
    if (palabra == "derecha") return regla_seleccion::derecha;
    return regla_seleccion::indeterminada;
}

std::string_view palabra_regla(regla_busqueda r) {
    return r == regla_busqueda::arriba ? "arriba" : r == regla_busqueda::abajo ? "abajo" : "indeterminada";
}

std::string_view palabra_regla(regla_seleccion r) {
    return r == regla_seleccion::izquierda ? "izquierda"
           : r == regla_seleccion::derecha ? "derecha"
                                            : "indeterminada";
}

void sembrar_azar(std::uint64_t semilla) {
    auto& g = azar();
    std::lock_guard bloqueo(g.cerrojo);
    g.motor.seed(semilla);
}

std::size_t sorteo(std::size_t n) {
    auto& g = azar();
    std::lock_guard bloqueo(g.cerrojo);
    // Draws uniformly over 0 to n - 1, with both ends included.
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(g.motor);
}

std::size_t elegir_literal(regla_seleccion regla, std::size_t longitud) {
    switch (regla) {
        case regla_seleccion::izquierda: return 1;
        case regla_seleccion::derecha: return longitud;
        case regla_seleccion::indeterminada: break;
    }
    // The 0-based draw plus one gives a 1-based index: for three literals, 1, 2 or 3.
    return sorteo(longitud) + 1;
}

}  // namespace quilvar
