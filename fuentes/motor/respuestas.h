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

// A node's answer, made in the current store from the root's down through its ancestors'
// unifiers (the engine links every node to its parent).
[[nodiscard]] sustitucion respuesta_de(const nodo_sld& nodo);

// What the cycle test and the names need of an answer without making it: its variables with
// their numbers of occurrences, and its symbol count. Kept per level of the path being built.
struct resumen_respuesta {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ocurrencias;  // variable, times
    std::uint64_t simbolos = 0;  // of the answer's values, saturating

    void desde_raiz(std::span<const entrada_nombre> nombres_objetivo);
    // The summary of the answer updated by θ (solved, as umg makes it).
    void actualizar(const resumen_respuesta& padre, std::span<const ligadura> theta);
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
