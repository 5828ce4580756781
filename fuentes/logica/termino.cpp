/*
 * Implements the term handle, whose low three bits tag its kind. Variables, atoms and small
 * integers sit inline above the tag; floats, big integers, strings and compounds are cells
 * reserved from the current `almacen`, with the tag OR'd into the cell pointer. Compounds carry
 * tag 0, the bare pointer. Atom texts live in one process-wide, mutex-guarded table, and compounds
 * cache groundness and symbol count when built. `iguales` and the free-variable walk use explicit
 * stacks rather than recursion.
 */
#include "logica/termino.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "logica/almacen.h"

namespace quilvar {

// Sized at construction as offsetof(argumentos) plus `aridad` handles. `cerrado` and `simbolos`
// are computed once in `compuesto` and never updated, which is sound only because terms are
// immutable.
struct celda_compuesto {
    std::uint32_t nombre;
    std::uint32_t aridad;
    bool cerrado;
    std::uint32_t simbolos;  // saturating; it fits in what would be padding
    termino argumentos[1];  // `aridad` of them, allocated past the end
};

struct celda_flotante {
    double valor;
};

// Shared by big integers (canonical decimal text) and strings; the text is also NUL-terminated,
// but `vista` relies on `longitud`.
struct celda_texto {
    std::size_t longitud;
    char caracteres[1];
    [[nodiscard]] std::string_view vista() const { return {caracteres, longitud}; }
};

namespace {

// A deque is used because `indice` keys are views into `textos`; deque growth at the back never
// moves existing strings, whereas vector reallocation would leave every key dangling.
struct tabla_atomos {
    std::mutex cerrojo;
    std::deque<std::string> textos;
    std::unordered_map<std::string_view, std::uint32_t> indice;
};

tabla_atomos& tabla() {
    static tabla_atomos* t = new tabla_atomos();  // atoms live as long as the process
    return *t;
}

// Relaxed ordering is enough: each fetch_add still hands out a distinct id across threads.
std::atomic<std::uint64_t> siguiente_variable{1};

// Only values in [-2^60, 2^60 - 1] survive a left shift by 3 and an arithmetic shift back; 2^60 <<
// 3 would set the sign bit and read back negative.
constexpr std::int64_t entero_pequeno_max = (std::int64_t{1} << 60) - 1;
constexpr std::int64_t entero_pequeno_min = -(std::int64_t{1} << 60);

const celda_texto* nueva_celda_texto(std::string_view texto) {
    // One extra byte for the terminating NUL.
    void* p = almacen::actual().reservar(offsetof(celda_texto, caracteres) + texto.size() + 1);
    auto* c = static_cast<celda_texto*>(p);
    c->longitud = texto.size();
    std::memcpy(c->caracteres, texto.data(), texto.size());
    c->caracteres[texto.size()] = '\0';
    return c;
}

template <typename C>
const C* puntero(std::uint64_t palabra) {
    // Clears the tag bits, so cells must sit at addresses whose low three bits are zero.
    return reinterpret_cast<const C*>(palabra & ~std::uint64_t{7});
}

}  // namespace

std::string_view atomo::texto() const {
    auto& t = tabla();
    std::lock_guard bloqueo(t.cerrojo);
    // The view outlives the lock: the string stays in place in the deque, and the table is never
    // freed.
    return t.textos[id];
}

atomo internar(std::string_view texto) {
    auto& t = tabla();
    std::lock_guard bloqueo(t.cerrojo);
    if (auto it = t.indice.find(texto); it != t.indice.end()) return atomo{it->second};
    // An atom's id is its position in `textos`, and the index key views the stored copy, not the
    // caller's text.
    const auto id = static_cast<std::uint32_t>(t.textos.size());
    t.textos.emplace_back(texto);
    t.indice.emplace(t.textos.back(), id);
    return atomo{id};
}

termino termino::variable_nueva() {
    return termino((siguiente_variable.fetch_add(1, std::memory_order_relaxed) << 3) |
                   etiqueta_variable);
}

termino termino::de_atomo(atomo a) {
    return termino((std::uint64_t{a.id} << 3) | etiqueta_atomo);
}

termino termino::de_entero(std::int64_t valor) {
    if (valor >= entero_pequeno_min && valor <= entero_pequeno_max) {
        // Negative values keep their two's-complement bits: -1 becomes ...11111011, and
        // `valor_entero` shifts it back to -1.
        return termino((static_cast<std::uint64_t>(valor) << 3) | etiqueta_entero);
    }
    return termino(reinterpret_cast<std::uint64_t>(nueva_celda_texto(std::to_string(valor))) |
                   etiqueta_grande);
}

// Expects digits only. Leading zeros are dropped down to one digit, so "007" becomes 7 and "-0"
// becomes 0.
termino termino::de_entero_texto(std::string_view digitos) {
    // Small values take the inline form so that identity stays one comparison per kind.
    const bool negativo = !digitos.empty() && digitos.front() == '-';
    std::string_view cifras = negativo ? digitos.substr(1) : digitos;
    while (cifras.size() > 1 && cifras.front() == '0') cifras.remove_prefix(1);
    // Eighteen decimal digits never exceed the int64 range, so this accumulation cannot overflow;
    // `de_entero` then picks the inline or the big form.
    if (cifras.size() <= 18) {
        std::int64_t v = 0;
        for (char c : cifras) v = v * 10 + (c - '0');
        return de_entero(negativo ? -v : v);
    }
    // The stored text is canonical (sign plus digits without leading zeros), because
    // `iguales_nodo` compares big integers by text.
    std::string canonico = negativo ? "-" : "";
    canonico += cifras;
    return termino(reinterpret_cast<std::uint64_t>(nueva_celda_texto(canonico)) | etiqueta_grande);
}

termino termino::de_flotante(double valor) {
    auto* c = almacen::actual().crear<celda_flotante>(valor);
    return termino(reinterpret_cast<std::uint64_t>(c) | etiqueta_flotante);
}

termino termino::de_cadena(std::string_view texto) {
    return termino(reinterpret_cast<std::uint64_t>(nueva_celda_texto(texto)) | etiqueta_cadena);
}

termino termino::compuesto(atomo nombre, std::span<const termino> argumentos) {
    // Arity 0 is never a compound; atoms stand for those.
    assert(!argumentos.empty());
    void* p = almacen::actual().reservar(offsetof(celda_compuesto, argumentos) +
                                         argumentos.size() * sizeof(termino));
    auto* c = static_cast<celda_compuesto*>(p);
    c->nombre = nombre.id;
    c->aridad = static_cast<std::uint32_t>(argumentos.size());
    bool cerrado = true;
    // One for the functor itself. For example, f(a, X, g(b)) counts 1 + 1 + 0 + 2 = 4.
    std::uint64_t simbolos = 1;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        c->argumentos[i] = argumentos[i];
        cerrado = cerrado && argumentos[i].es_cerrado();
        simbolos += argumentos[i].simbolos();
    }
    c->cerrado = cerrado;
    c->simbolos = static_cast<std::uint32_t>(std::min<std::uint64_t>(simbolos, UINT32_MAX));
    // Tag 0, so the pointer is the handle unchanged.
    return termino(reinterpret_cast<std::uint64_t>(c));
}

termino termino::compuesto(std::string_view nombre, std::initializer_list<termino> argumentos) {
    return compuesto(internar(nombre), std::span<const termino>(argumentos.begin(), argumentos.size()));
}

termino termino::lista(std::span<const termino> elementos) {
    return lista(elementos, lista_vacia());
}

// Builds from the last element backward, so each cell wraps the list built so far. [a, b] with
// tail T gives '.'(b, T), then '.'(a, '.'(b, T)); no elements returns `cola` itself.
termino termino::lista(std::span<const termino> elementos, termino cola) {
    termino resultado = cola;
    const atomo punto = atomos::punto();
    for (auto it = elementos.rbegin(); it != elementos.rend(); ++it) {
        const termino par[2] = {*it, resultado};
        resultado = compuesto(punto, par);
    }
    return resultado;
}

clase_termino termino::clase() const {
    switch (m_palabra & 7) {
        case etiqueta_variable: return clase_termino::variable;
        case etiqueta_atomo: return clase_termino::atomo;
        case etiqueta_entero:
        case etiqueta_grande: return clase_termino::entero;
        case etiqueta_flotante: return clase_termino::flotante;
        case etiqueta_cadena: return clase_termino::cadena;
        default: return clase_termino::compuesto;
    }
}

bool termino::es_entero() const {
    const auto e = m_palabra & 7;
    return e == etiqueta_entero || e == etiqueta_grande;
}

bool termino::es_cerrado() const {
    if (es_variable()) return false;
    if (es_compuesto()) return celda()->cerrado;
    return true;
}

std::uint32_t termino::simbolos() const {
    if (es_variable()) return 0;
    if (es_compuesto()) return celda()->simbolos;
    return 1;
}

std::int64_t termino::valor_entero() const {
    assert(es_entero_pequeno());
    return static_cast<std::int64_t>(m_palabra) >> 3;
}

std::string termino::texto_entero() const {
    if (es_entero_pequeno()) return std::to_string(valor_entero());
    return std::string(puntero<celda_texto>(m_palabra)->vista());
}

double termino::valor_flotante() const { return puntero<celda_flotante>(m_palabra)->valor; }

std::string_view termino::valor_cadena() const { return puntero<celda_texto>(m_palabra)->vista(); }

atomo termino::nombre() const {
    if (es_compuesto()) return atomo{celda()->nombre};
    assert(es_atomo());
    return valor_atomo();
}

std::size_t termino::aridad() const { return es_compuesto() ? celda()->aridad : 0; }

std::span<const termino> termino::argumentos() const {
    if (!es_compuesto()) return {};
    return {celda()->argumentos, celda()->aridad};
}

bool termino::es_functor(atomo n, std::size_t a) const {
    return es_compuesto() && celda()->nombre == n.id && celda()->aridad == a;
}

namespace {

// Identity of two terms that are not compounds, or of compounds only as far as their functors.
bool iguales_nodo(termino a, termino b, clase_termino ca) {
    switch (ca) {
        case clase_termino::variable:
        case clase_termino::atomo: return false;  // the same handle was tested first
        // Two distinct small-integer handles hold different values, and a small never equals a
        // canonical big, so only two big integers can still match.
        case clase_termino::entero:
            return !a.es_entero_pequeno() && !b.es_entero_pequeno() &&
                   a.texto_entero() == b.texto_entero();
        case clase_termino::flotante: {
            const double x = a.valor_flotante(), y = b.valor_flotante();
            // Compares bits, not values: 0.0 and -0.0 differ, while a NaN matches the identical
            // NaN pattern.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case clase_termino::cadena: return a.valor_cadena() == b.valor_cadena();
        case clase_termino::compuesto:
            // A ground and a non-ground compound can never be identical, which settles some
            // mismatches before any argument is visited.
            return a.nombre() == b.nombre() && a.aridad() == b.aridad() &&
                   a.es_cerrado() == b.es_cerrado();
    }
    return false;
}

}  // namespace

bool iguales(termino a, termino b) {
    // The engine can build terms far deeper than the C stack allows, so the walk keeps its own
    // stack; the last argument (a list's tail, a conjunction's rest) is followed in place, so a
    // long list costs no stack at all.
    std::vector<std::pair<termino, termino>> pendientes;
    for (;;) {
        if (!a.mismo(b)) {
            const auto ca = a.clase();
            if (ca != b.clase() || !iguales_nodo(a, b, ca)) return false;
            if (ca == clase_termino::compuesto) {
                const auto xa = a.argumentos(), xb = b.argumentos();
                // Starts at index size-2 and goes down, skipping the last argument; pushing
                // right-to-left makes the leftmost pending pair pop first. For arity 1 the loop
                // does not run.
                for (std::size_t i = xa.size() - 1; i-- > 0;) {
                    if (xa[i].mismo(xb[i])) continue;
                    // Atomic arguments are settled at once, so that two long lists that differ
                    // early are told apart before their tails are followed to the end.
                    if (!xa[i].es_compuesto() || !xb[i].es_compuesto()) {
                        const auto ci = xa[i].clase();
                        if (ci != xb[i].clase() || !iguales_nodo(xa[i], xb[i], ci)) return false;
                        continue;
                    }
                    pendientes.emplace_back(xa[i], xb[i]);
                }
                a = xa.back();
                b = xb.back();
                continue;
            }
        }
        if (pendientes.empty()) return true;
        // Resumes the deepest postponed argument pair once the current spine ends or matches by
        // handle.
        std::tie(a, b) = pendientes.back();
        pendientes.pop_back();
    }
}

namespace atomos {
// Each function interns its atom on first call through a function-local static, whose
// initialisation C++ makes thread-safe.
#define QUILVAR_ATOMO(funcion, texto)           \
    atomo funcion() {                           \
        static const atomo a = internar(texto); \
        return a;                               \
    }
QUILVAR_ATOMO(vacio, "[]")
QUILVAR_ATOMO(punto, ".")
QUILVAR_ATOMO(coma, ",")
QUILVAR_ATOMO(si_entonces, ":-")
QUILVAR_ATOMO(corte, "!")
QUILVAR_ATOMO(llaves, "{}")
QUILVAR_ATOMO(barra, "/")
#undef QUILVAR_ATOMO
}  // namespace atomos

bool es_lista_no_vacia(termino t) { return t.es_functor(atomos::punto(), 2); }

// Appends only variables not already in `vistas`. Ground compounds are skipped whole thanks to the
// cached `cerrado`.
void anadir_variables_libres(termino t, std::vector<termino>& vistas) {
    // Iterative: terms nested 100,000 deep must not exhaust the stack. A linear search is the
    // fastest for a clause's handful of variables; a term with thousands (a long list of
    // variables) switches to a set so that it stays linear.
    constexpr std::size_t umbral_conjunto = 32;
    std::unordered_set<std::uint64_t> conjunto;
    const auto ya_vista = [&](termino u) {
        if (vistas.size() < umbral_conjunto) {
            for (const termino v : vistas) {
                if (v.mismo(u)) return true;
            }
            return false;
        }
        if (conjunto.empty()) {
            for (const termino v : vistas) conjunto.insert(v.palabra());
        }
        return conjunto.contains(u.palabra());
    };
    std::vector<termino> pendientes{t};
    while (!pendientes.empty()) {
        const termino u = pendientes.back();
        pendientes.pop_back();
        if (u.es_variable()) {
            if (!ya_vista(u)) {
                vistas.push_back(u);
                if (!conjunto.empty()) conjunto.insert(u.palabra());
            }
        } else if (u.es_compuesto() && !u.es_cerrado()) {
            const auto args = u.argumentos();
            // Pushed right-to-left so the leftmost argument is popped first, giving depth-first
            // left-to-right order.
            for (auto it = args.rbegin(); it != args.rend(); ++it) pendientes.push_back(*it);
        }
    }
}

std::vector<termino> variables_libres(std::span<const termino> terminos) {
    std::vector<termino> vistas;
    for (const termino t : terminos) anadir_variables_libres(t, vistas);
    return vistas;
}

// Elements are appended even when the list proves partial or improper; [a, b | T] pushes a and b
// and then returns false.
bool elementos_lista(termino lista, std::vector<termino>& elementos) {
    while (es_lista_no_vacia(lista)) {
        elementos.push_back(lista.argumento(0));
        lista = lista.argumento(1);
    }
    return lista.es_atomo(atomos::vacio());
}

}  // namespace quilvar
