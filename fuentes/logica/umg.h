// Most general unifier by the disagreement-pair method, with occurs check. Unifiers are
// values: nothing is bound inside the terms.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "logica/termino.h"

namespace quilvar {

struct ligadura {
    termino variable;
    termino valor;
};
// In solved form when made by umg: applying the bindings one after the other equals applying
// them all at once.
using sustitucion = std::vector<ligadura>;

// nullopt is `no`: the terms do not unify. An empty substitution means they unify as they are.
[[nodiscard]] std::optional<sustitucion> umg(termino t1, termino t2);
// The same unifier written into `s` (cleared first, its capacity kept): false for `no`, and
// `s` is then unspecified. The engine's hot path, free of allocations once warm.
[[nodiscard]] bool umg_en(termino t1, termino t2, sustitucion& s);

// U with every occurrence of the variable X replaced by T.
[[nodiscard]] termino subst(termino x, termino t, termino u);
// S with X replaced by T in every binding, then (X, T) appended.
void composicion(sustitucion& s, ligadura nueva);
// The term with the bindings of a solved substitution applied.
[[nodiscard]] termino aplicar(std::span<const ligadura> s, termino t);
[[nodiscard]] std::vector<termino> aplicar_lista(const sustitucion& s, std::span<const termino> ts);

// True when X does not occur in T.
[[nodiscard]] bool no_aparece(termino x, termino t);

}  // namespace quilvar
