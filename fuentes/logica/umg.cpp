#include "logica/umg.h"

#include <cstdint>
#include <tuple>
#include <utility>

namespace quilvar {

namespace {

const termino* buscar(std::span<const ligadura> s, termino v) {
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
    // Pairs wait on an explicit stack, in left-to-right order, because the engine can build
    // terms deeper than the C stack allows.
    explicit unificador(sustitucion& s) : m_s(s) {}
    bool unificar(termino a, termino b) {
        thread_local std::vector<std::pair<termino, termino>> pila;
        auto& pendientes = pila;
        pendientes.clear();
        for (;;) {
            if (!unificar_paso(a, b, pendientes)) return false;
            if (pendientes.empty()) return true;
            std::tie(a, b) = pendientes.back();
            pendientes.pop_back();
        }
    }
    sustitucion& m_s;

private:
    // Settles one pair, or replaces it by its first argument pair and stacks the others.
    bool unificar_paso(termino& a, termino& b, std::vector<std::pair<termino, termino>>& pendientes) {
        for (;;) {
            if (a.es_variable()) {
                if (const termino* v = buscar(m_s, a)) a = *v;
            }
            if (b.es_variable()) {
                if (const termino* v = buscar(m_s, b)) b = *v;
            }
            if (a.mismo(b)) return true;
            if (a.es_variable()) return ligar(a, b);
            if (b.es_variable()) return ligar(b, a);
            if (!a.es_compuesto() || !b.es_compuesto()) return iguales(a, b);
            // A different arity under the same name: common arguments still give bindings, but
            // the terms never become identical, so the result is `no` in any case.
            if (a.nombre() != b.nombre() || a.aridad() != b.aridad()) return false;
            if (a.es_cerrado() && b.es_cerrado()) return iguales(a, b);
            const auto xa = a.argumentos(), xb = b.argumentos();
            for (std::size_t i = xa.size(); i-- > 1;) pendientes.emplace_back(xa[i], xb[i]);
            a = xa[0];
            b = xb[0];
        }
    }

    bool ligar(termino x, termino t) {
        t = aplicar(m_s, t);
        if (t.mismo(x)) return true;
        if (!no_aparece(x, t)) return false;
        composicion(m_s, {x, t});
        return true;
    }
};

// Scratch stacks of `aplicar`, kept per thread so that a build does not allocate them per call.
// Each call works above the height it found, so a nested call would not disturb an outer one.
struct marco_aplicar {
    termino original;
    std::uint32_t siguiente;  // next argument to rewrite
    std::size_t base;         // where this compound's rewritten arguments start in `hechos`
};
thread_local std::vector<marco_aplicar> marcos_aplicar;
thread_local std::vector<termino> hechos_aplicar;

termino aplicar_compuesto(std::span<const ligadura> s, termino t) {
    auto& marcos = marcos_aplicar;
    auto& hechos = hechos_aplicar;
    const std::size_t m0 = marcos.size(), h0 = hechos.size();
    struct restaurar {
        std::size_t m0, h0;
        ~restaurar() {
            marcos_aplicar.resize(m0);
            hechos_aplicar.resize(h0);
        }
    } al_salir{m0, h0};
    marcos.push_back({t, 0, h0});
    for (;;) {
        marco_aplicar& m = marcos.back();
        const auto args = m.original.argumentos();
        if (m.siguiente < args.size()) {
            const termino a = args[m.siguiente++];
            if (a.es_variable()) {
                const termino* v = buscar(s, a);
                hechos.push_back(v ? *v : a);
            } else if (!a.es_compuesto() || a.es_cerrado()) {
                hechos.push_back(a);
            } else {
                marcos.push_back({a, 0, hechos.size()});
            }
            continue;
        }
        // Rebuild only when some argument changed, so untouched subterms stay shared.
        termino r = m.original;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!hechos[m.base + i].mismo(args[i])) {
                r = termino::compuesto(m.original.nombre(),
                                       std::span<const termino>(hechos.data() + m.base, args.size()));
                break;
            }
        }
        hechos.resize(m.base);
        marcos.pop_back();
        if (marcos.size() == m0) return r;
        hechos.push_back(r);
    }
}

}  // namespace

std::optional<sustitucion> umg(termino t1, termino t2) {
    sustitucion s;
    if (!umg_en(t1, t2, s)) return std::nullopt;
    return s;
}

bool umg_en(termino t1, termino t2, sustitucion& s) {
    s.clear();
    unificador u(s);
    return u.unificar(t1, t2);
}

bool no_aparece(termino x, termino t) {
    thread_local std::vector<termino> pila;
    auto& pendientes = pila;
    pendientes.clear();
    for (;;) {
        if (t.es_variable()) {
            if (t.mismo(x)) return false;
        } else if (t.es_compuesto() && !t.es_cerrado()) {
            const auto args = t.argumentos();
            pendientes.insert(pendientes.end(), args.begin(), args.end() - 1);
            t = args.back();  // a list's tail is followed without growing the stack
            continue;
        }
        if (pendientes.empty()) return true;
        t = pendientes.back();
        pendientes.pop_back();
    }
}

termino subst(termino x, termino t, termino u) {
    const sustitucion s{{x, t}};
    return aplicar(s, u);
}

void composicion(sustitucion& s, ligadura nueva) {
    const std::span<const ligadura> una(&nueva, 1);
    for (auto& l : s) l.valor = aplicar(una, l.valor);
    s.push_back(nueva);
}

termino aplicar(std::span<const ligadura> s, termino t) {
    if (s.empty()) return t;
    if (t.es_variable()) {
        const termino* v = buscar(s, t);
        return v ? *v : t;
    }
    if (!t.es_compuesto() || t.es_cerrado()) return t;
    return aplicar_compuesto(s, t);
}

std::vector<termino> aplicar_lista(const sustitucion& s, std::span<const termino> ts) {
    std::vector<termino> r;
    r.reserve(ts.size());
    for (const termino t : ts) r.push_back(aplicar(s, t));
    return r;
}

}  // namespace quilvar
