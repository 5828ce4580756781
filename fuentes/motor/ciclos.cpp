/*
 * Computes the keys and the full comparison behind the cycle test, and runs the open-addressing
 * table that finds earlier nodes by key. clave_resolvente walks every literal through one
 * calculo_clave, which numbers variables by first occurrence so that variants fold the same
 * values. clave_ciclo and clave_en_rama then fold the answer's summary onto that key. When keys
 * meet, repite compares resolvents and answers through a single comparacion_variante, so the
 * variable pairing fixed on the resolvent also binds the answer. It then checks that each answer
 * value stands at the same places in both resolvents.
 */
#include "motor/ciclos.h"

#include <cstring>
#include <functional>
#include <memory>

namespace quilvar {

namespace {

// Folds one value into the running key. Every key here is a chain of these folds, so terms
// contribute in the order they are walked.
std::uint64_t mezclar(std::uint64_t h, std::uint64_t v) {
    // splitmix64's finaliser over the running value: cheap, and good enough for a table key.
    std::uint64_t x = h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The variable buffers are thread_local statics shared by every instance on a thread. Making an
// instance clears them, so one key's walk must end before another instance is made on that thread.
class calculo_clave {
public:
    std::uint64_t h = 0x51ed27u;

    // Clearing rather than reallocating keeps the buffers' capacity from one key to the next.
    calculo_clave() {
        m_vistas.clear();
        m_pila.clear();
    }

    // Iterative: a long list in an answer must not exhaust the C stack.
    void termino_(termino t) {
        // Pops one term and lets nodo push its arguments, replacing the recursion a nested term
        // would need.
        m_pila.push_back(t);
        while (!m_pila.empty()) {
            const termino u = m_pila.back();
            m_pila.pop_back();
            nodo(u);
        }
    }

private:
    void nodo(termino t) {
        switch (t.clase()) {
            case clase_termino::variable: {
                std::size_t i = 0;
                while (i < m_vistas.size() && !m_vistas[i].mismo(t)) ++i;
                if (i == m_vistas.size()) m_vistas.push_back(t);
                // For p(X,Y,X) the variables fold 1, 9, 1, and so does the variant p(A,B,A);
                // p(A,B,B) folds 1, 9, 9 instead.
                h = mezclar(h, 1 + 8 * i);
                return;
            }
            case clase_termino::atomo:
            case clase_termino::entero:
                // Atoms and small integers fold their word directly; larger integers fold a hash
                // of their text.
                if (t.es_atomo() || t.es_entero_pequeno()) {
                    h = mezclar(h, t.palabra());
                } else {
                    h = mezclar(h, std::hash<std::string>{}(t.texto_entero()));
                }
                return;
            case clase_termino::flotante: {
                const double d = t.valor_flotante();
                std::uint64_t bits;
                // The copy reads the double's bit pattern without breaking aliasing rules, so 0.0
                // and -0.0 give different keys.
                std::memcpy(&bits, &d, sizeof bits);
                h = mezclar(h, bits ^ 4);
                return;
            }
            case clase_termino::cadena:
                h = mezclar(h, std::hash<std::string_view>{}(t.valor_cadena()) ^ 6);
                return;
            case clase_termino::compuesto: {
                h = mezclar(h, (std::uint64_t{t.nombre().id} << 8) ^ t.aridad());
                const auto args = t.argumentos();
                // Pushed in reverse so they pop left to right. This keeps the pre-order of a
                // recursive walk, and so numbers variables by textual first occurrence.
                for (auto it = args.rbegin(); it != args.rend(); ++it) m_pila.push_back(*it);
                return;
            }
        }
    }

    static thread_local std::vector<termino> m_vistas;
    static thread_local std::vector<termino> m_pila;
};
thread_local std::vector<termino> calculo_clave::m_vistas;
thread_local std::vector<termino> calculo_clave::m_pila;

// A one-to-one correspondence of variables built while two terms are walked together.
// Walks keep their own stacks: answers and resolvents can be nested deeper than the C stack.
class comparacion_variante {
public:
    // Only the stack is reset. m_pares survives between calls, so repite's successive calls share
    // one variable correspondence.
    bool variantes(termino a, termino b) {
        m_pila.clear();
        m_pila.emplace_back(a, b);
        while (!m_pila.empty()) {
            const auto [x, y] = m_pila.back();
            m_pila.pop_back();
            if (!paso(x, y)) return false;
        }
        return true;
    }

private:
    bool paso(termino a, termino b) {
        if (a.es_variable() || b.es_variable()) {
            if (!a.es_variable() || !b.es_variable()) return false;
            // Either side already paired means success only if they are paired with each other.
            // With X↔A recorded, (X,B) and (Y,A) fail and (Y,B) is added.
            for (const auto& [x, y] : m_pares) {
                if (x.mismo(a) || y.mismo(b)) return x.mismo(a) && y.mismo(b);
            }
            m_pares.push_back({a, b});
            return true;
        }
        if (a.es_compuesto() && b.es_compuesto()) {
            if (a.nombre() != b.nombre() || a.aridad() != b.aridad()) return false;
            const auto xa = a.argumentos(), xb = b.argumentos();
            // Equal arities make xa and xb the same size. Pushing in reverse compares the
            // arguments left to right.
            for (std::size_t i = xa.size(); i-- > 0;) m_pila.emplace_back(xa[i], xb[i]);
            return true;
        }
        // Atoms, numbers, strings, and a compound facing a non-compound all end here.
        return iguales(a, b);
    }

    std::vector<std::pair<termino, termino>> m_pares;
    std::vector<std::pair<termino, termino>> m_pila;
};

// Whether `t` stands at a position of `a` exactly when it stands there in `b` (same shape).
bool mismas_posiciones(termino t, termino a, termino b) {
    // At each pair of positions, t must equal both sides or neither. For t = g(1), a = p(g(1),2)
    // and b = p(2,g(1)), the first argument pair fails.
    std::vector<std::pair<termino, termino>> pila{{a, b}};
    while (!pila.empty()) {
        const auto [x, y] = pila.back();
        pila.pop_back();
        if (iguales(x, t) != iguales(y, t)) return false;
        // Descends only where both sides are compound.
        if (!x.es_compuesto() || !y.es_compuesto()) continue;
        const auto xa = x.argumentos(), xb = y.argumentos();
        for (std::size_t i = 0; i < xa.size() && i < xb.size(); ++i) pila.emplace_back(xa[i], xb[i]);
    }
    return true;
}

// Whether `t` is the list of the literals from `desde` on: the resolvent counts as a nested
// term, so its tails are positions too.
bool es_cola(termino t, std::span<const termino> literales, std::size_t desde) {
    // Each list cell's head must equal the next literal, and the list must end in []. For literals
    // [a,b,c] and desde 1, t must be [b,c]; with desde equal to the size, t must be [].
    for (std::size_t i = desde; i < literales.size(); ++i) {
        if (!es_lista_no_vacia(t) || !iguales(t.argumento(0), literales[i])) return false;
        t = t.argumento(1);
    }
    return t.es_atomo(atomos::vacio());
}

}  // namespace

bool admite_prueba_ciclo(std::span<const termino> resolvente) {
    // An empty resolvent is a success leaf and has nothing to compare.
    if (resolvente.empty()) return false;
    for (const termino l : resolvente) {
        if (l.es_variable() || l.es_atomo(atomos::corte())) return false;
    }
    return true;
}

std::uint64_t clave_resolvente(std::span<const termino> resolvente) {
    calculo_clave c;
    // A single walker for all literals, so a variable shared by two literals keeps one number.
    for (const termino l : resolvente) c.termino_(l);
    // Folding the length keeps resolvents of different lengths apart, even when their walks fold
    // the same values.
    return mezclar(c.h, resolvente.size());
}

std::uint64_t clave_ciclo(std::uint64_t clave_resolvente, const resumen_respuesta& resumen) {
    return mezclar(mezclar(mezclar(clave_resolvente, resumen.forma.x), resumen.forma.y),
                   resumen.variables.size());
}

std::uint64_t clave_en_rama(std::uint64_t clave_resolvente, const resumen_respuesta& resumen) {
    return mezclar(mezclar(clave_resolvente, resumen.simbolos), resumen.variables.size());
}

bool repite(std::span<const termino> resolvente_m, std::span<const ligadura> respuesta_m,
            std::span<const termino> resolvente_k, std::span<const ligadura> respuesta_k) {
    // The size checks are cheap, and the pairwise loops below rely on equal sizes.
    if (resolvente_m.size() != resolvente_k.size() || respuesta_m.size() != respuesta_k.size()) {
        return false;
    }
    comparacion_variante v;
    for (std::size_t i = 0; i < resolvente_m.size(); ++i) {
        if (!v.variantes(resolvente_m[i], resolvente_k[i])) return false;
    }
    for (std::size_t i = 0; i < respuesta_m.size(); ++i) {
        if (!v.variantes(respuesta_m[i].variable, respuesta_k[i].variable) ||
            !v.variantes(respuesta_m[i].valor, respuesta_k[i].valor)) {
            return false;
        }
    }
    for (const auto& l : respuesta_m) {
        // i runs up to the size inclusive, so the empty tail after the last literal is tested too.
        // A resolvent of two literals checks tails at 0, 1 and 2, but positions only inside
        // literals 0 and 1.
        for (std::size_t i = 0; i <= resolvente_m.size(); ++i) {
            if (es_cola(l.valor, resolvente_m, i) != es_cola(l.valor, resolvente_k, i)) return false;
            if (i < resolvente_m.size() &&
                !mismas_posiciones(l.valor, resolvente_m[i], resolvente_k[i])) {
                return false;
            }
        }
    }
    return true;
}

tabla_ciclos::ranura& tabla_ciclos::ranura_de(std::uint64_t clave) {
    // Grows before an insertion could fill more than half the slots. An empty table grows at once,
    // and with 4096 slots a 2049th key triggers doubling, so probing always reaches a free slot.
    if ((m_ocupadas + 1) * 2 > m_ranuras.size()) crecer();
    // Sizes are 4096 doubled, always a power of two, so the mask replaces a modulo.
    const std::size_t mascara = m_ranuras.size() - 1;
    std::size_t i = static_cast<std::size_t>(clave) & mascara;
    while (m_ranuras[i].nodo != nullptr && m_ranuras[i].clave != clave) i = (i + 1) & mascara;
    return m_ranuras[i];
}

void tabla_ciclos::crecer() {
    const std::size_t tamano = m_ranuras.empty() ? 4096 : m_ranuras.size() * 2;
    const std::size_t bytes = tamano * sizeof(ranura);
    // The old slots stay in the store until the end: at most as much again as the last ones.
    m_memoria.cargar(bytes);
    m_cargados += bytes;
    auto* nuevas = static_cast<ranura*>(m_ranuras_memoria.reservar(bytes));
    // Default construction gives every slot a null nodo, which marks it free.
    std::uninitialized_default_construct_n(nuevas, tamano);
    const std::span<ranura> antiguas = m_ranuras;
    m_ranuras = {nuevas, tamano};
    const std::size_t mascara = tamano - 1;
    for (const ranura& r : antiguas) {
        if (r.nodo == nullptr) continue;
        std::size_t i = static_cast<std::size_t>(r.clave) & mascara;
        while (m_ranuras[i].nodo != nullptr) i = (i + 1) & mascara;
        m_ranuras[i] = r;
    }
}

}  // namespace quilvar
