// The literals the engine decides by itself instead of resolving them against the program.
#pragma once

#include <optional>

#include "logica/termino.h"
#include "logica/umg.h"

namespace quilvar {

// The dispatch of a selected literal, in the order its cases are tried.
enum class clase_literal : std::uint8_t {
    relacion,   // comparison or type test (and a literal that is an unbound variable)
    aritmetica, // is/2
    univ,       // =../2
    llamada,    // call/1
    igualdad,   // =/2
    distincion, // \=/2
    salida,     // write/1, writeln/1, nl/0
    corte,      // !
    programa,   // anything else: the program's clauses
};

[[nodiscard]] clase_literal clasificar_literal(termino literal);
[[nodiscard]] bool es_rel_o_mp(termino literal);
[[nodiscard]] bool es_salida_pantalla(termino literal);

// The step of a built-in of the cases relacion, aritmetica, univ, igualdad, distincion and
// salida: nullopt for a failure leaf, else the unifier of the one child (often empty).
// An error of the Prolog system comes out as prolog::error_prolog and stops the build.
[[nodiscard]] std::optional<sustitucion> paso_primitivo(clase_literal clase, termino literal);

}  // namespace quilvar
