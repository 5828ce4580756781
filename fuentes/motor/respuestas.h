// Computed answers and the names each node keeps for its own texts.
#pragma once

#include <span>
#include <vector>

#include "logica/termino.h"
#include "logica/umg.h"

namespace quilvar {

// The root's answer: (V, V) for every goal variable, in the order of the goal's names.
[[nodiscard]] sustitucion crear_registro_RC(const lista_nombres& nombres_objetivo);

// The answer composed with θ, restricted to the goal variables; empty θ leaves it as it is.
[[nodiscard]] sustitucion calcular_RC(std::span<const ligadura> respuesta, const sustitucion& theta);

// The names of a child made by a clause: of the node's names followed by the clause copy's,
// those whose variable occurs in the parent goal, the child's resolvent, θ or the child's answer.
[[nodiscard]] lista_nombres limpiar_nv(std::span<const entrada_nombre> nombres_nodo,
                                       std::span<const entrada_nombre> nombres_clausula,
                                       std::span<const termino> resolvente,
                                       const sustitucion& theta, termino objetivo_padre,
                                       std::span<const ligadura> respuesta);

}  // namespace quilvar
