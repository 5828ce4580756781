// The cycle test: does a node repeat an earlier one?
//
// A node repeats node K when its resolvent and answer, taken together, are a variant of K's
// and every answer value stands at the same places in both resolvents. Instead of walking the
// tree for each node, nodes are found by a key that is equal for variants (variables numbered
// by first occurrence); only nodes sharing the key are compared in full.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "logica/almacen.h"
#include "motor/respuestas.h"
#include "motor/sld.h"

namespace quilvar {

// Whether the test applies to a resolvent: not when it is empty or holds a literal that is `!`
// or a variable.
[[nodiscard]] bool admite_prueba_ciclo(std::span<const termino> resolvente);

// Keys equal for variants (variables numbered by first occurrence): of the resolvent alone, and
// of the resolvent and answer together.
[[nodiscard]] std::uint64_t clave_resolvente(std::span<const termino> resolvente);
[[nodiscard]] std::uint64_t clave_ciclo(std::span<const termino> resolvente,
                                        std::span<const ligadura> respuesta);
// A key of the resolvent and of the answer's summary: equal for a node and an ancestor it
// repeats, since along a branch an answer is an instance of the ancestor's, whose values it
// varies exactly when they have as many symbols and as many distinct variables.
[[nodiscard]] std::uint64_t clave_en_rama(std::uint64_t clave_resolvente,
                                          const resumen_respuesta& resumen);

// The full test of node m (resolvent and answer) against the earlier node k.
[[nodiscard]] bool repite(std::span<const termino> resolvente_m, std::span<const ligadura> respuesta_m,
                          std::span<const termino> resolvente_k, std::span<const ligadura> respuesta_k);

// Every node registered so far, by key, in the order registered (their number order). Its
// memory is charged to the store it is given.
class tabla_ciclos {
public:
    explicit tabla_ciclos(almacen& memoria) : m_memoria(memoria) {}
    ~tabla_ciclos() { m_memoria.descargar(m_cargados); }
    tabla_ciclos(const tabla_ciclos&) = delete;
    tabla_ciclos& operator=(const tabla_ciclos&) = delete;

    void registrar(std::uint64_t clave, const nodo_sld* nodo);

    // The first registered node of the key for which `acepta` holds, or null.
    template <typename F>
    [[nodiscard]] const nodo_sld* buscar(std::uint64_t clave, F&& acepta) const {
        if (m_ranuras.empty()) return nullptr;
        const ranura& r = m_ranuras[posicion(clave)];
        if (r.primero == vacia) return nullptr;
        for (std::uint32_t i = r.primero; i != vacia; i = m_siguiente[i]) {
            if (acepta(*m_nodos[i])) return m_nodos[i];
        }
        return nullptr;
    }

private:
    static constexpr std::uint32_t vacia = UINT32_MAX;
    struct ranura {
        std::uint64_t clave = 0;
        std::uint32_t primero = vacia;
        std::uint32_t ultimo = vacia;
    };
    [[nodiscard]] std::size_t posicion(std::uint64_t clave) const;
    void crecer();
    void cargar();

    almacen& m_memoria;
    std::size_t m_cargados = 0;
    std::vector<ranura> m_ranuras;
    std::size_t m_ocupadas = 0;
    std::vector<const nodo_sld*> m_nodos;
    std::vector<std::uint32_t> m_siguiente;
};

}  // namespace quilvar
