#include "motor/respuestas.h"

#include <algorithm>
#include <limits>

#include "motor/sustitucion.h"

namespace quilvar {

namespace {

constexpr std::uint64_t tope = std::numeric_limits<std::uint64_t>::max();

std::uint64_t sumar(std::uint64_t a, std::uint64_t b) { return a > tope - b ? tope : a + b; }
std::uint64_t multiplicar(std::uint64_t a, std::uint64_t b) {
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
    const std::size_t base = pila.size();
    pila.push_back(t);
    while (pila.size() > base) {
        const termino u = pila.back();
        pila.pop_back();
        if (u.es_variable()) {
            f(u);
        } else if (u.es_compuesto() && !u.es_cerrado()) {
            const auto args = u.argumentos();
            for (auto it = args.rbegin(); it != args.rend(); ++it) {
                if (!it->es_atomico() && !(it->es_compuesto() && it->es_cerrado())) pila.push_back(*it);
            }
        }
    }
}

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
    nueva.reserve(respuesta.size());
    for (const auto& l : respuesta) nueva.push_back({l.variable, sustituir_termino(theta, l.valor)});
    return nueva;
}

sustitucion respuesta_de(const nodo_sld& nodo) {
    std::vector<const nodo_sld*> camino;
    for (const nodo_sld* n = &nodo; n != nullptr; n = n->padre) camino.push_back(n);
    sustitucion respuesta = crear_registro_RC(camino.back()->nombres);
    for (auto it = camino.rbegin() + 1; it < camino.rend(); ++it) {
        if (!(*it)->unificador.empty()) respuesta = calcular_RC(respuesta, (*it)->unificador);
    }
    return respuesta;
}

void resumen_respuesta::desde_raiz(std::span<const entrada_nombre> nombres_objetivo) {
    ocurrencias.clear();
    simbolos = 0;
    for (const auto& e : nombres_objetivo) ocurrencias.emplace_back(e.variable.palabra(), 1);
    std::sort(ocurrencias.begin(), ocurrencias.end());
}

void resumen_respuesta::actualizar(const resumen_respuesta& padre, std::span<const ligadura> theta) {
    ocurrencias.clear();
    simbolos = padre.simbolos;
    bool ordenadas = true;  // untouched variables keep the parent's order
    for (const auto& [v, veces] : padre.ocurrencias) {
        const termino* valor = ligado_a(theta, v);
        if (valor == nullptr) {
            ocurrencias.emplace_back(v, veces);
            continue;
        }
        simbolos = sumar(simbolos, multiplicar(veces, valor->simbolos()));
        por_cada_variable(*valor, [&](termino u) { ocurrencias.emplace_back(u.palabra(), veces); });
        ordenadas = false;
    }
    if (ordenadas) return;
    std::sort(ocurrencias.begin(), ocurrencias.end());
    std::size_t j = 0;
    for (std::size_t i = 0; i < ocurrencias.size(); ++i) {
        if (j > 0 && ocurrencias[j - 1].first == ocurrencias[i].first) {
            ocurrencias[j - 1].second = sumar(ocurrencias[j - 1].second, ocurrencias[i].second);
        } else {
            ocurrencias[j++] = ocurrencias[i];
        }
    }
    ocurrencias.resize(j);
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
    for (const auto& o : variables_respuesta.ocurrencias) ids.push_back(o.first);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const auto guardada = [&](const entrada_nombre& e) {
        return std::binary_search(ids.begin(), ids.end(), e.variable.palabra());
    };
    destino.clear();
    for (const auto& e : nombres_nodo) {
        if (guardada(e)) destino.push_back(e);
    }
    for (const auto& e : nombres_clausula) {
        if (guardada(e)) destino.push_back(e);
    }
}

}  // namespace quilvar
