// The SLD tree engine's entry: read the goal and the program, build the whole tree.
#pragma once

#include <string>

#include "logica/hbvs.h"
#include "motor/resolver_xpce.h"
#include "motor/sld.h"

namespace quilvar {

// Reads the goal, then the program, and builds the tree in a store of its own (the tree's
// `memoria`), with the budget of the options. Raises error_mensaje for the files' problems,
// prolog::error_prolog for an error of a built-in, error_memoria past the budget and
// error_cancelado when `progreso` says so.
[[nodiscard]] arbol_sld resolver(const std::string& fichero_objetivo,
                                 const std::string& fichero_programa,
                                 const opciones_construccion& opciones);

// The same build from a goal and program already read; their terms must outlive the tree.
[[nodiscard]] arbol_sld construir_arbol(const objetivo& meta, const programa& clausulas,
                                        const opciones_construccion& opciones);

}  // namespace quilvar
