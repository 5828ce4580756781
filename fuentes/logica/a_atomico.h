// Display text of terms and substitutions: the Prolog system's quoted writer (writeq, standard
// operator table), with every variable written as its display name.
//
// Our own writer, because the drawing of a large tree needs millions of texts and the Prolog
// system's writer gives a few hundred thousand a second. It follows the system's choices of
// brackets, spacing and quoting token by token; atoms and strings with characters beyond ASCII
// are quoted as the system itself says (asked once per atom and cached), so that Unicode
// classes never have to be copied here.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "logica/termino.h"
#include "logica/umg.h"

namespace quilvar {

// A variable of the term has no entry in the names list.
struct error_sin_nombre : std::runtime_error {
    explicit error_sin_nombre(std::uint64_t id)
        : std::runtime_error("a variable without a display name (_G" + std::to_string(id) + ")"),
          id_variable(id) {}
    std::uint64_t id_variable;
};

// The name of the first entry whose variable is `variable`; error_sin_nombre when none.
// Names lists are taken as spans so that the engine's records (which hold spans) need no copy.
[[nodiscard]] atomo a_valor(std::span<const entrada_nombre> nombres, termino variable);

[[nodiscard]] std::string a_atomico(termino t, std::span<const entrada_nombre> nombres);
// Appends the text of `t` to `destino` (on error, `destino` may hold part of it).
void escribir(std::string& destino, termino t, std::span<const entrada_nombre> nombres);
[[nodiscard]] std::vector<std::string> sust_var(std::span<const termino> terminos,
                                                std::span<const entrada_nombre> nombres);

// The term that a substitution is written as: {} for the empty one, else the curly term of the
// right-nested conjunction X1/T1, X2/T2, ... Made in the current store.
[[nodiscard]] termino a_sust(std::span<const ligadura> s);
// The text of a_sust(s), written without building it.
[[nodiscard]] std::string a_sustitucion(std::span<const ligadura> s,
                                        std::span<const entrada_nombre> nombres);
void escribir_sustitucion(std::string& destino, std::span<const ligadura> s,
                          std::span<const entrada_nombre> nombres);

}  // namespace quilvar
