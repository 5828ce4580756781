#include "motor/sustitucion.h"

#include <array>

namespace quilvar {

namespace {

termino sustituir(const sustitucion& theta, termino t) {
    if (t.es_variable()) {
        for (const auto& l : theta) {
            if (l.variable.mismo(t)) return l.valor;
        }
        return t;
    }
    if (!t.es_compuesto() || t.es_cerrado()) return t;
    const auto args = t.argumentos();
    std::size_t i = 0;
    termino cambiado;
    for (; i < args.size(); ++i) {
        cambiado = sustituir(theta, args[i]);
        if (!cambiado.mismo(args[i])) break;
    }
    if (i == args.size()) return t;  // untouched subterms stay shared
    constexpr std::size_t pocos = 8;
    std::array<termino, pocos> corto;
    std::vector<termino> largo;
    std::span<termino> nuevos;
    if (args.size() <= pocos) {
        nuevos = std::span<termino>(corto.data(), args.size());
    } else {
        largo.resize(args.size());
        nuevos = largo;
    }
    for (std::size_t j = 0; j < i; ++j) nuevos[j] = args[j];
    nuevos[i] = cambiado;
    for (++i; i < args.size(); ++i) nuevos[i] = sustituir(theta, args[i]);
    return termino::compuesto(t.nombre(), nuevos);
}

}  // namespace

termino sustituir_termino(const sustitucion& theta, termino t) {
    if (theta.empty()) return t;
    return sustituir(theta, t);
}

}  // namespace quilvar
