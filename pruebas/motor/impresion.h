// The engine's tree as compact text, for comparing with expected texts.
#pragma once

#include <span>
#include <string>

#include "motor/resolver.h"

namespace quilvar::prueba {

// {X/a,Y/f(Z1)}, or {} when empty; variables by the given names.
[[nodiscard]] std::string texto_sustitucion(std::span<const ligadura> s,
                                            std::span<const entrada_nombre> nombres);

// One line per node in pre-order, indented by level:
//   number [resolvent] unifier parent-goal level/index arc answer outcome
[[nodiscard]] std::string imprimir_arbol(const arbol_sld& arbol);

// The answers of the success leaves in pre-order, one line each: the list of the goal
// variables' values, their own variables named A, B, ... in order of appearance.
[[nodiscard]] std::string respuestas_exito(const arbol_sld& arbol);

// Builds from program and goal texts held in memory (written to temporary files).
[[nodiscard]] arbol_sld construir_desde_textos(const std::string& programa,
                                               const std::string& objetivo,
                                               const opciones_construccion& opciones);

}  // namespace quilvar::prueba
