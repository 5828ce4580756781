#include "logica/umg.h"

namespace quilvar {

namespace {

const termino* buscar(const sustitucion& s, termino v) {
    for (const auto& l : s) {
        if (l.variable.mismo(v)) return &l.valor;
    }
    return nullptr;
}

// The left-to-right walk over both terms finds the same pairs, in the same order, as restarting
// the disagreement search after every binding: positions left of the current one are already
// identical (or clash for good), and a binding only rewrites variables. Variables met on the
// way are read through the bindings found so far.
class unificador {
public:
    bool unificar(termino a, termino b) {
        if (a.es_variable()) {
            if (const termino* v = buscar(m_s, a)) a = *v;
        }
        if (b.es_variable()) {
            if (const termino* v = buscar(m_s, b)) b = *v;
        }
        if (a.mismo(b)) return true;
        if (a.es_variable()) return ligar(a, b);
        if (b.es_variable()) return ligar(b, a);
        if (a.es_compuesto() && b.es_compuesto()) {
            // A different arity under the same name: common arguments still give bindings, but
            // the terms never become identical, so the result is `no` in any case.
            if (a.nombre() != b.nombre() || a.aridad() != b.aridad()) return false;
            if (a.es_cerrado() && b.es_cerrado()) return iguales(a, b);
            const auto xa = a.argumentos(), xb = b.argumentos();
            for (std::size_t i = 0; i < xa.size(); ++i) {
                if (!unificar(xa[i], xb[i])) return false;
            }
            return true;
        }
        return iguales(a, b);  // two atomic terms, or atomic against compound
    }
    sustitucion m_s;

private:
    bool ligar(termino x, termino t) {
        t = aplicar(m_s, t);
        if (t.mismo(x)) return true;
        if (!no_aparece(x, t)) return false;
        composicion(m_s, {x, t});
        return true;
    }
};

}  // namespace

std::optional<sustitucion> umg(termino t1, termino t2) {
    unificador u;
    if (!u.unificar(t1, t2)) return std::nullopt;
    return std::move(u.m_s);
}

bool no_aparece(termino x, termino t) {
    if (t.es_variable()) return !t.mismo(x);
    if (!t.es_compuesto() || t.es_cerrado()) return true;
    for (const termino a : t.argumentos()) {
        if (!no_aparece(x, a)) return false;
    }
    return true;
}

termino subst(termino x, termino t, termino u) {
    const sustitucion s{{x, t}};
    return aplicar(s, u);
}

void composicion(sustitucion& s, ligadura nueva) {
    const sustitucion una{nueva};
    for (auto& l : s) l.valor = aplicar(una, l.valor);
    s.push_back(nueva);
}

termino aplicar(const sustitucion& s, termino t) {
    if (s.empty()) return t;
    if (t.es_variable()) {
        const termino* v = buscar(s, t);
        return v ? *v : t;
    }
    if (!t.es_compuesto() || t.es_cerrado()) return t;
    const auto args = t.argumentos();
    // Rebuild only when some argument changed, so untouched subterms stay shared.
    std::size_t i = 0;
    termino primero_cambiado;
    for (; i < args.size(); ++i) {
        primero_cambiado = aplicar(s, args[i]);
        if (!primero_cambiado.mismo(args[i])) break;
    }
    if (i == args.size()) return t;
    std::vector<termino> nuevos(args.begin(), args.end());
    nuevos[i] = primero_cambiado;
    for (++i; i < args.size(); ++i) nuevos[i] = aplicar(s, args[i]);
    return termino::compuesto(t.nombre(), nuevos);
}

std::vector<termino> aplicar_lista(const sustitucion& s, std::span<const termino> ts) {
    std::vector<termino> r;
    r.reserve(ts.size());
    for (const termino t : ts) r.push_back(aplicar(s, t));
    return r;
}

}  // namespace quilvar
