// The cycle test: does a node repeat an earlier one?
//
// A node repeats node K when its resolvent and answer, taken together, are a variant of K's
// and every answer value stands at the same places in both resolvents. Instead of walking the
// tree for each node, nodes are found by a key that is equal for variants (variables numbered
// by first occurrence); only nodes sharing the key are compared in full.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "logica/almacen.h"
#include "motor/respuestas.h"
#include "motor/sld.h"

namespace quilvar {

// Whether the test applies to a resolvent: not when it is empty or holds a literal that is `!`
// or a variable.
[[nodiscard]] bool admite_prueba_ciclo(std::span<const termino> resolvente);

// The key of the resolvent alone, equal for variants (variables numbered by first occurrence).
[[nodiscard]] std::uint64_t clave_resolvente(std::span<const termino> resolvente);
// The key of a node among all earlier ones: of the resolvent and of the answer's shape and
// number of variables, equal for variants.
[[nodiscard]] std::uint64_t clave_ciclo(std::uint64_t clave_resolvente,
                                        const resumen_respuesta& resumen);
// The key of a node among its ancestors: of the resolvent and of the answer's symbol count and
// number of variables. Along a branch an answer is an instance of the ancestor's, whose values
// it varies exactly when they have as many symbols and as many distinct variables.
[[nodiscard]] std::uint64_t clave_en_rama(std::uint64_t clave_resolvente,
                                          const resumen_respuesta& resumen);

// The full test of node m (resolvent and answer) against the earlier node k.
[[nodiscard]] bool repite(std::span<const termino> resolvente_m, std::span<const ligadura> respuesta_m,
                          std::span<const termino> resolvente_k, std::span<const ligadura> respuesta_k);

// Every node registered so far, by key, in the order registered (their number order). Nearly
// every key has one node, held in its slot; the rare later nodes of a key wait in a side list.
// Slots live in a store of their own, whose blocks a later build reuses; their memory is
// charged to the tree's store.
class tabla_ciclos {
public:
    explicit tabla_ciclos(almacen& memoria) : m_memoria(memoria) {}
    ~tabla_ciclos() { m_memoria.descargar(m_cargados); }
    tabla_ciclos(const tabla_ciclos&) = delete;
    tabla_ciclos& operator=(const tabla_ciclos&) = delete;

    // The first registered node of the key for which `acepta` holds, or null; then `nodo` is
    // registered under the key, whatever the answer. One probe of the table for both.
    template <typename F>
    [[nodiscard]] const nodo_sld* buscar_y_registrar(std::uint64_t clave, const nodo_sld* nodo,
                                                     F&& acepta) {
        ranura& r = ranura_de(clave);
        if (r.nodo == nullptr) {
            r = {clave, nodo};
            ++m_ocupadas;
            return nullptr;
        }
        const nodo_sld* hallado = acepta(*r.nodo) ? r.nodo : nullptr;
        auto& otros = m_repetidas[clave];
        for (const nodo_sld* o : otros) {
            if (hallado != nullptr) break;
            if (acepta(*o)) hallado = o;
        }
        otros.push_back(nodo);
        return hallado;
    }
    void registrar(std::uint64_t clave, const nodo_sld* nodo) {
        (void)buscar_y_registrar(clave, nodo, [](const nodo_sld&) { return false; });
    }

private:
    struct ranura {
        std::uint64_t clave = 0;
        const nodo_sld* nodo = nullptr;
    };
    ranura& ranura_de(std::uint64_t clave);
    void crecer();

    almacen& m_memoria;
    almacen m_ranuras_memoria;
    std::size_t m_cargados = 0;
    std::span<ranura> m_ranuras;
    std::size_t m_ocupadas = 0;
    std::unordered_map<std::uint64_t, std::vector<const nodo_sld*>> m_repetidas;
};

}  // namespace quilvar
