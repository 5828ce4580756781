// Which clauses can match a literal, so that an expansion renames only those.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "logica/hbvs.h"

namespace quilvar {

class indice_clausulas {
public:
    explicit indice_clausulas(const programa& p);

    // The positions in the program (0-based, in program order) of the clauses whose head has
    // the literal's name and arity, or is a variable.
    [[nodiscard]] std::span<const std::uint32_t> candidatas(termino literal) const;

private:
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_por_functor;
    std::vector<std::uint32_t> m_comodines;  // clauses whose head is a variable
    std::vector<std::uint32_t> m_todas;
};

// False when the first arguments of the two terms cannot unify whatever the variables: the
// clause is passed over without renaming it.
[[nodiscard]] bool primer_argumento_compatible(termino cabeza, termino literal);

}  // namespace quilvar
