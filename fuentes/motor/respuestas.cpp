#include "motor/respuestas.h"

#include <algorithm>
#include <cstdint>

#include "motor/sustitucion.h"

namespace quilvar {

namespace {

void juntar_variables(termino t, std::vector<std::uint64_t>& ids) {
    if (t.es_variable()) {
        ids.push_back(t.palabra());
    } else if (t.es_compuesto() && !t.es_cerrado()) {
        for (const termino a : t.argumentos()) juntar_variables(a, ids);
    }
}

}  // namespace

sustitucion crear_registro_RC(const lista_nombres& nombres_objetivo) {
    sustitucion respuesta;
    respuesta.reserve(nombres_objetivo.size());
    for (const auto& e : nombres_objetivo) respuesta.push_back({e.variable, e.variable});
    return respuesta;
}

sustitucion calcular_RC(std::span<const ligadura> respuesta, const sustitucion& theta) {
    sustitucion nueva;
    nueva.reserve(respuesta.size());
    for (const auto& l : respuesta) nueva.push_back({l.variable, sustituir_termino(theta, l.valor)});
    return nueva;
}

lista_nombres limpiar_nv(std::span<const entrada_nombre> nombres_nodo,
                         std::span<const entrada_nombre> nombres_clausula,
                         std::span<const termino> resolvente, const sustitucion& theta,
                         termino objetivo_padre, std::span<const ligadura> respuesta) {
    // Only membership matters, so a sorted set of identities does instead of the ordered walk.
    thread_local std::vector<std::uint64_t> ids;
    ids.clear();
    juntar_variables(objetivo_padre, ids);
    for (const termino l : resolvente) juntar_variables(l, ids);
    for (const auto& l : theta) {
        ids.push_back(l.variable.palabra());
        juntar_variables(l.valor, ids);
    }
    for (const auto& l : respuesta) {
        ids.push_back(l.variable.palabra());
        juntar_variables(l.valor, ids);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const auto guardada = [&](const entrada_nombre& e) {
        return std::binary_search(ids.begin(), ids.end(), e.variable.palabra());
    };
    lista_nombres resultado;
    for (const auto& e : nombres_nodo) {
        if (guardada(e)) resultado.push_back(e);
    }
    for (const auto& e : nombres_clausula) {
        if (guardada(e)) resultado.push_back(e);
    }
    return resultado;
}

}  // namespace quilvar
