// The step-by-step account of one arc's unification, as plain text.
//
// The trace re-reads the records' texts and runs a unification of its own, so that every
// intermediate pair of expressions can be shown; the engine's unifier appears only on the
// line "umg: ".
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "modelo/informacion_arbol.h"
#include "modelo/informacion_programa.h"
#include "modelo/recorrido.h"

namespace quilvar {

class idioma;

// The whole trace of the arc into `nodo`, made by `clausula`; nothing when a text does not read
// back as a term or the node has no parent.
[[nodiscard]] std::optional<std::string> unificasf(const informacion_arbol& nodo,
                                                   const informacion_programa& clausula,
                                                   const idioma& textos);

// The trace of node n's arc, for the command line; nothing when node n does not exist, was not
// made by a program clause (the root, a built-in step, a cut, a pruned branch), or has no trace.
[[nodiscard]] std::optional<std::string> traza_de_nodo(const recorrido<informacion_arbol>& recArbol,
                                                       const recorrido<informacion_programa>& recProg,
                                                       std::size_t n, const idioma& textos);

}  // namespace quilvar
