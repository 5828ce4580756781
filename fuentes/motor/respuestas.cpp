/*
 * Builds the computed answers of SLD nodes and cheap summaries of them. A full answer starts as
 * each goal variable bound to itself and is rewritten by each ancestor's unifier, root first. A
 * resumen_respuesta is made once at the root by desde_raiz, then one per step by actualizar from
 * its parent's summary. The walking helpers share thread_local stacks and work only above the size
 * they found on entry, so a nested call during a callback leaves the outer walk intact. limpiar_nv
 * keeps only the names whose variables still occur somewhere relevant.
 */
#include "motor/respuestas.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "motor/sustitucion.h"

namespace quilvar {

namespace {

// Ceiling for the saturating counters below; once reached, a count stays there.
constexpr std::uint64_t tope = std::numeric_limits<std::uint64_t>::max();

// a > tope - b is the overflow test without overflowing, e.g. sumar(tope - 1, 5) gives tope.
std::uint64_t sumar(std::uint64_t a, std::uint64_t b) { return a > tope - b ? tope : a + b; }
std::uint64_t multiplicar(std::uint64_t a, std::uint64_t b) {
    // The b != 0 test keeps the division defined; multiplicar(2^33, 2^32) saturates to tope.
    return b != 0 && a > tope / b ? tope : a * b;
}

// Calls f(v) for every occurrence of a variable in t; closed subterms are not entered.
template <typename F>
void por_cada_variable(termino t, F&& f) {
    if (t.es_variable()) {
        f(t);
        return;
    }
    if (!t.es_compuesto() || t.es_cerrado()) return;
    thread_local std::vector<termino> pila;
    // Only entries above `base` belong to this call, so a reentrant call through f unwinds back to
    // here.
    const std::size_t base = pila.size();
    pila.push_back(t);
    while (pila.size() > base) {
        const termino u = pila.back();
        pila.pop_back();
        if (u.es_variable()) {
            f(u);
        } else if (u.es_compuesto() && !u.es_cerrado()) {
            const auto args = u.argumentos();
            // Pushed right to left so the leftmost argument is popped first, and f sees
            // occurrences left to right.
            for (auto it = args.rbegin(); it != args.rend(); ++it) {
                // Atomic and closed compound arguments hold no variable, so they are not pushed at
                // all.
                if (!it->es_atomico() && !(it->es_compuesto() && it->es_cerrado())) pila.push_back(*it);
            }
        }
    }
}

// Sorts by handle and merges the entries of one variable.
void juntar(std::vector<resumen_respuesta::variable>& vs) {
    // Sorting makes entries of one handle adjacent; j is the write index of the in-place merge.
    std::sort(vs.begin(), vs.end(), [](const auto& x, const auto& y) { return x.palabra < y.palabra; });
    std::size_t j = 0;
    for (std::size_t i = 0; i < vs.size(); ++i) {
        if (j > 0 && vs[j - 1].palabra == vs[i].palabra) {
            auto& o = vs[j - 1];
            o.veces = sumar(o.veces, vs[i].veces);
            // Path sums add entry by entry with wrapping arithmetic, unlike `veces`, which
            // saturates; entries with veces 1 and 2 merge into one with 3.
            o.caminos = {o.caminos.a + vs[i].caminos.a, o.caminos.b + vs[i].caminos.b,
                         o.caminos.c + vs[i].caminos.c, o.caminos.d + vs[i].caminos.d};
        } else {
            vs[j++] = vs[i];
        }
    }
    vs.resize(j);
}

// Spreads the bits of x so that neighbouring inputs give unrelated outputs.
std::uint64_t mezcla(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Ordinary 2x2 product, wrapping modulo 2^64; order matters, m being the outer path.
matriz_forma multiplicar(const matriz_forma& m, const matriz_forma& n) {
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d};
}

vector_forma por(const matriz_forma& m, const vector_forma& v) {
    return {m.a * v.x + m.b * v.y, m.c * v.x + m.d * v.y};
}

// Seed s draws inputs 4s+1 to 4s+4, so different seeds never share an input; seed 0x1000 uses
// 0x4001 to 0x4004.
matriz_forma matriz_aleatoria(std::uint64_t semilla) {
    return {mezcla(semilla * 4 + 1), mezcla(semilla * 4 + 2), mezcla(semilla * 4 + 3),
            mezcla(semilla * 4 + 4)};
}

// The matrix of the step into argument i, and that of the value of the answer's binding j.
const matriz_forma& matriz_de_argumento(std::size_t i) {
    thread_local std::vector<matriz_forma> tabla;
    while (tabla.size() <= i) tabla.push_back(matriz_aleatoria(0x1000 + tabla.size()));
    return tabla[i];
}
matriz_forma matriz_de_ligadura(std::size_t j) { return matriz_aleatoria(0x2000000 + j); }

// The vector of one non-variable symbol: equal symbols, equal vectors.
vector_forma vector_de(termino t) {
    std::uint64_t h = 0;
    switch (t.clase()) {
        case clase_termino::compuesto:
            // Both name and arity go in, so f/1 and f/2 get different vectors.
            h = (std::uint64_t{t.nombre().id} << 8) ^ t.aridad() ^ 0x77;
            break;
        case clase_termino::flotante: {
            const double d = t.valor_flotante();
            // A float is taken by its bit pattern; the small xor constants keep classes with equal
            // raw values apart.
            std::memcpy(&h, &d, sizeof h);
            h ^= 4;
            break;
        }
        case clase_termino::cadena: h = std::hash<std::string_view>{}(t.valor_cadena()) ^ 6; break;
        default:
            // Atoms and small integers use their own word; other integers are hashed by their
            // text.
            h = t.es_atomo() || t.es_entero_pequeno() ? t.palabra()
                                                      : std::hash<std::string>{}(t.texto_entero());
    }
    return {mezcla(h), mezcla(h ^ 0x5bd1e995)};
}

// Adds to `forma` the shape of t standing at the paths whose products sum to `caminos`, and
// calls f(v, sum) for every occurrence of a variable of t.
template <typename F>
void forma_de(termino t, const matriz_forma& caminos, vector_forma& forma, F&& f) {
    thread_local std::vector<std::pair<termino, matriz_forma>> pila;
    const std::size_t base = pila.size();
    pila.emplace_back(t, caminos);
    while (pila.size() > base) {
        const auto [u, m] = pila.back();
        pila.pop_back();
        if (u.es_variable()) {
            // A variable adds no symbol; its accumulated path product goes to f instead.
            f(u, m);
            continue;
        }
        const vector_forma v = por(m, vector_de(u));
        forma.x += v.x;
        forma.y += v.y;
        const auto args = u.argumentos();
        for (std::size_t i = args.size(); i-- > 0;) {
            // The child's path product is the parent's times the matrix of its position i.
            pila.emplace_back(args[i], multiplicar(m, matriz_de_argumento(i)));
        }
    }
}

// Linear scan of θ; the first binding of the handle wins.
const termino* ligado_a(std::span<const ligadura> theta, std::uint64_t variable) {
    for (const auto& l : theta) {
        if (l.variable.palabra() == variable) return &l.valor;
    }
    return nullptr;
}

}  // namespace

sustitucion crear_registro_RC(std::span<const entrada_nombre> nombres_objetivo) {
    sustitucion respuesta;
    respuesta.reserve(nombres_objetivo.size());
    for (const auto& e : nombres_objetivo) respuesta.push_back({e.variable, e.variable});
    return respuesta;
}

sustitucion calcular_RC(std::span<const ligadura> respuesta, std::span<const ligadura> theta) {
    sustitucion nueva;
    calcular_RC(respuesta, theta, nueva);
    return nueva;
}

void calcular_RC(std::span<const ligadura> respuesta, std::span<const ligadura> theta,
                 sustitucion& destino) {
    // Values are rewritten by θ one by one, keeping the answer's order and variables.
    destino.clear();
    destino.reserve(respuesta.size());
    for (const auto& l : respuesta) destino.push_back({l.variable, sustituir_termino(theta, l.valor)});
}

sustitucion respuesta_de(const nodo_sld& nodo) {
    std::vector<const nodo_sld*> camino;
    // Collected from the node upward, so back() is the root.
    for (const nodo_sld* n = &nodo; n != nullptr; n = n->padre) camino.push_back(n);
    sustitucion respuesta = crear_registro_RC(camino.back()->nombres);
    // The root is skipped as the start; nodes with an empty unifier would change nothing.
    for (auto it = camino.rbegin() + 1; it < camino.rend(); ++it) {
        if (!(*it)->unificador.empty()) respuesta = calcular_RC(respuesta, (*it)->unificador);
    }
    return respuesta;
}

void resumen_respuesta::desde_raiz(std::span<const entrada_nombre> nombres_objetivo) {
    variables.clear();
    simbolos = 0;
    forma = {};
    for (std::size_t j = 0; j < nombres_objetivo.size(); ++j) {
        // Each goal name starts with one occurrence and its own binding matrix, so distinct
        // variables get independent paths.
        variables.push_back({nombres_objetivo[j].variable.palabra(), 1, matriz_de_ligadura(j)});
    }
    juntar(variables);
}

void resumen_respuesta::actualizar(const resumen_respuesta& padre, std::span<const ligadura> theta,
                                   bool con_forma) {
    variables.clear();
    simbolos = padre.simbolos;
    forma = padre.forma;
    bool ordenadas = true;  // untouched variables keep the parent's order
    for (const variable& v : padre.variables) {
        // A variable θ does not bind is copied as it stands.
        const termino* valor = ligado_a(theta, v.palabra);
        if (valor == nullptr) {
            variables.push_back(v);
            continue;
        }
        // Each of X's occurrences is replaced by the value: with veces 3 and a value of 2 symbols
        // the count grows by 6.
        simbolos = sumar(simbolos, multiplicar(v.veces, valor->simbolos()));
        ordenadas = false;
        if (!con_forma) {
            // Without the shape, the value's variables inherit X's count and keep identity paths.
            por_cada_variable(*valor, [&](termino u) { variables.push_back({u.palabra(), v.veces, {}}); });
            continue;
        }
        forma_de(*valor, v.caminos, forma, [&](termino u, const matriz_forma& caminos) {
            variables.push_back({u.palabra(), v.veces, caminos});
        });
    }
    // New entries were appended out of order and may repeat handles, so they are merged again.
    if (!ordenadas) juntar(variables);
}

void limpiar_nv(std::span<const entrada_nombre> nombres_nodo,
                std::span<const entrada_nombre> nombres_clausula, std::span<const termino> resolvente,
                std::span<const ligadura> theta, termino objetivo_padre,
                std::span<const entrada_nombre> nombres_objetivo,
                const resumen_respuesta& variables_respuesta, std::vector<entrada_nombre>& destino) {
    // Only membership matters, so a sorted set of identities does instead of the ordered walk.
    thread_local std::vector<std::uint64_t> ids;
    ids.clear();
    const auto juntar = [&](termino u) { ids.push_back(u.palabra()); };
    por_cada_variable(objetivo_padre, juntar);
    for (const termino l : resolvente) por_cada_variable(l, juntar);
    for (const auto& l : theta) {
        ids.push_back(l.variable.palabra());
        por_cada_variable(l.valor, juntar);
    }
    for (const auto& e : nombres_objetivo) ids.push_back(e.variable.palabra());
    for (const auto& v : variables_respuesta.variables) ids.push_back(v.palabra);
    std::sort(ids.begin(), ids.end());
    // Duplicates removed so binary_search works on a strict sorted set.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const auto guardada = [&](const entrada_nombre& e) {
        return std::binary_search(ids.begin(), ids.end(), e.variable.palabra());
    };
    destino.clear();
    // The node's names come first, then the clause's, each in its own order.
    for (const auto& e : nombres_nodo) {
        if (guardada(e)) destino.push_back(e);
    }
    for (const auto& e : nombres_clausula) {
        if (guardada(e)) destino.push_back(e);
    }
}

}  // namespace quilvar
