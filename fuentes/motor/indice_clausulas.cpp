/*
 * Groups clause positions by head functor, so candidatas returns a list built once.
 * primer_argumento_compatible screens a clause by its first argument before any renaming.
 */
#include "motor/indice_clausulas.h"

namespace quilvar {

namespace {

bool con_functor(termino t) { return t.es_atomo() || t.es_compuesto(); }

// The name id fills the high 32 bits and the arity the low ones.
std::uint64_t clave(termino t) { return (std::uint64_t{t.nombre().id} << 32) | t.aridad(); }

}  // namespace

indice_clausulas::indice_clausulas(const programa& p) {
    for (const hbv& c : p) {
        // Every functor gets its entry first, so the second pass can append each variable-headed
        // clause to all of them in program order. For f(a), X, f(b), f/1 lists 0, 1, 2.
        if (con_functor(c.cabeza)) m_por_functor.try_emplace(clave(c.cabeza));
    }
    for (std::uint32_t i = 0; i < p.size(); ++i) {
        const termino cabeza = p[i].cabeza;
        m_todas.push_back(i);
        if (cabeza.es_variable()) {
            m_comodines.push_back(i);
            for (auto& [k, lista] : m_por_functor) lista.push_back(i);
        } else if (con_functor(cabeza)) {
            m_por_functor[clave(cabeza)].push_back(i);
        }
    }
}

std::span<const std::uint32_t> indice_clausulas::candidatas(termino literal) const {
    // A variable or other non-functor literal may match any head.
    if (!con_functor(literal)) return m_todas;
    const auto it = m_por_functor.find(clave(literal));
    // An unknown functor can still match variable heads.
    return it == m_por_functor.end() ? std::span<const std::uint32_t>(m_comodines) : it->second;
}

bool primer_argumento_compatible(termino cabeza, termino literal) {
    if (!cabeza.es_compuesto() || !literal.es_compuesto()) return true;
    const termino a = cabeza.argumento(0), b = literal.argumento(0);
    // A variable on either side can bind to anything, so the clause stays.
    if (a.es_variable() || b.es_variable()) return true;
    // A compound and a non-compound never unify.
    if (a.es_compuesto() != b.es_compuesto()) return false;
    if (a.es_compuesto()) return a.nombre() == b.nombre() && a.aridad() == b.aridad();
    return iguales(a, b);
}

}  // namespace quilvar
