// The engine's entry for the build driver and the command line: read the files, build the
// SLD tree, lay it out and turn it into display text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "logica/estr_sv.h"
#include "motor/sld.h"

namespace quilvar {

struct opciones_construccion {
    int profundidad = 10;  // the depth bound
    rbs reglas;
    // Bytes one build may take before it stops with error_memoria; 0: the default share of
    // the machine's physical memory.
    std::size_t presupuesto_memoria = 0;
    // Called now and then with the number of nodes made so far; returning false cancels.
    std::function<bool(std::size_t)> progreso;
};

// The build was cancelled through `progreso`.
struct error_cancelado : std::runtime_error {
    error_cancelado() : std::runtime_error("build cancelled") {}
};

// Fixes the state of the generator behind the random rules (its state otherwise runs on from
// build to build, seeded once per process).
void sembrar_azar(std::uint64_t semilla);

// Raises error_mensaje for the files' problems, prolog::error_prolog for an error of a built-in,
// error_memoria past the budget, error_cancelado when cancelled.
[[nodiscard]] arbol_visual resolver_xpce(const std::string& fichero_objetivo,
                                         const std::string& fichero_programa,
                                         const opciones_construccion& opciones);

}  // namespace quilvar
