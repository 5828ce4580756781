// Applying a unifier on the engine's hot path, and copying small arrays into the store.
#pragma once

#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "logica/almacen.h"
#include "logica/umg.h"

namespace quilvar {

// The same result as aplicar(θ, t), without a heap allocation per rebuilt compound: answers
// grow one level per step, so every step rebuilds a whole chain of them.
[[nodiscard]] termino sustituir_termino(std::span<const ligadura> theta, termino t);

// A copy of the elements in the current store, alive as long as the tree.
template <typename T>
[[nodiscard]] std::span<const T> copiar_en_almacen(std::span<const T> elementos) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (elementos.empty()) return {};
    auto* destino = static_cast<T*>(almacen::actual().reservar(sizeof(T) * elementos.size()));
    std::memcpy(static_cast<void*>(destino), elementos.data(), sizeof(T) * elementos.size());
    return {destino, elementos.size()};
}
template <typename T>
[[nodiscard]] std::span<const T> copiar_en_almacen(const std::vector<T>& elementos) {
    return copiar_en_almacen(std::span<const T>(elementos));
}

}  // namespace quilvar
