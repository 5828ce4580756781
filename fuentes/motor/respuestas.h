// Computed answers and the names each node keeps for its own texts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "logica/termino.h"
#include "logica/umg.h"
#include "motor/sld.h"

namespace quilvar {

// The root's answer: (V, V) for every goal variable, in the order of the goal's names.
[[nodiscard]] sustitucion crear_registro_RC(std::span<const entrada_nombre> nombres_objetivo);

// The answer composed with θ, restricted to the goal variables; empty θ leaves it as it is.
[[nodiscard]] sustitucion calcular_RC(std::span<const ligadura> respuesta,
                                      std::span<const ligadura> theta);
// The same into `destino`, whose capacity is reused.
void calcular_RC(std::span<const ligadura> respuesta, std::span<const ligadura> theta,
                 sustitucion& destino);

// A node's answer, made in the current store from the root's down through its ancestors'
// unifiers (the engine links every node to its parent).
[[nodiscard]] sustitucion respuesta_de(const nodo_sld& nodo);

// A 2x2 matrix and a pair over the integers modulo 2^64, for the answer's shape (below).
struct matriz_forma {
    std::uint64_t a = 1, b = 0, c = 0, d = 1;
};
struct vector_forma {
    std::uint64_t x = 0, y = 0;
    friend bool operator==(const vector_forma&, const vector_forma&) = default;
};

// What the cycle test and the names need of an answer without making it: its variables with
// their numbers of occurrences, its symbol count and, on request, a hash of its shape.
// Kept per level of the path being built, each level made from the one above in the time of
// the step's bindings, however deep the answer has grown.
//
// The shape hash sums, over the non-variable symbols of the values, a vector of the symbol
// multiplied by the product of one random matrix per step of the path to it. Binding X to T
// then adds (sum of the path products of X's occurrences) times T's own hash, and a variable
// of T at relative path q gets X's sum times q's product: matrices being associative, the
// result is that of the sum made from scratch, so variants have equal hashes.
struct resumen_respuesta {
    struct variable {
        std::uint64_t palabra;
        std::uint64_t veces;
        matriz_forma caminos;  // sum of the path products of its occurrences
    };
    std::vector<variable> variables;  // by handle
    std::uint64_t simbolos = 0;  // of the answer's values, saturating
    vector_forma forma;

    void desde_raiz(std::span<const entrada_nombre> nombres_objetivo);
    // The summary of the answer updated by θ (solved, as umg makes it).
    void actualizar(const resumen_respuesta& padre, std::span<const ligadura> theta, bool con_forma);
};

// The names of a child made by a clause: of the node's names followed by the clause copy's,
// those whose variable occurs in the parent goal, the child's resolvent, θ or the child's answer
// (whose variables are the goal's and those of `variables_respuesta`). Written into `destino`.
void limpiar_nv(std::span<const entrada_nombre> nombres_nodo,
                std::span<const entrada_nombre> nombres_clausula, std::span<const termino> resolvente,
                std::span<const ligadura> theta, termino objetivo_padre,
                std::span<const entrada_nombre> nombres_objetivo,
                const resumen_respuesta& variables_respuesta, std::vector<entrada_nombre>& destino);

}  // namespace quilvar
