// The store that owns the cells of the terms made during one build.
//
// Cells are bump-allocated in large blocks and freed all at once with the store, so a build of
// a million nodes frees its terms in a few calls. Terms are made in the store that is current on
// the thread: a build makes its own current with `ambito_almacen`; outside any build a
// process-wide store serves (tests, the reader of small files).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace quilvar {

// Raised when a store passes its budget: the build stops and is reported as out of memory.
struct error_memoria : std::bad_alloc {
    [[nodiscard]] const char* what() const noexcept override { return "memory budget exceeded"; }
};

class almacen {
public:
    explicit almacen(std::size_t presupuesto_bytes = 0) : m_presupuesto(presupuesto_bytes) {}
    almacen(const almacen&) = delete;
    almacen& operator=(const almacen&) = delete;
    ~almacen();

    // 8-byte aligned; never returns null.
    [[nodiscard]] void* reservar(std::size_t bytes) {
        bytes = (bytes + 7) & ~std::size_t{7};
        if (bytes > m_restante) nuevo_bloque(bytes);
        void* p = m_libre;
        m_libre += bytes;
        m_restante -= bytes;
        return p;
    }
    template <typename T, typename... A>
    [[nodiscard]] T* crear(A&&... a) {
        return new (reservar(sizeof(T))) T(std::forward<A>(a)...);
    }
    [[nodiscard]] std::size_t bytes_usados() const;
    // Bytes taken from the system by this store and by anything charged to it.
    void cargar(std::size_t bytes);
    void descargar(std::size_t bytes) { m_ajenos -= bytes < m_ajenos ? bytes : m_ajenos; }
    [[nodiscard]] std::size_t bytes_totales() const { return m_reservados + m_ajenos; }
    void fijar_presupuesto(std::size_t bytes) { m_presupuesto = bytes; }

    // A scratch store is used as a stack: everything made after `marca()` is dropped by
    // `volver_a` (the blocks stay, for the next use). Terms made there must not be kept.
    struct posicion {
        std::size_t bloque = 0;
        std::byte* libre = nullptr;
        std::size_t restante = 0;
    };
    [[nodiscard]] posicion marca() const { return {m_actual, m_libre, m_restante}; }
    void volver_a(const posicion& p);

    [[nodiscard]] static almacen& actual();

private:
    struct bloque {
        std::byte* inicio;
        std::size_t tamano;
    };
    void nuevo_bloque(std::size_t bytes);
    void comprobar_presupuesto() const;
    std::vector<bloque> m_bloques;
    std::size_t m_actual = 0;  // index of the block being filled, once there is one
    std::byte* m_libre = nullptr;
    std::size_t m_restante = 0;
    std::size_t m_reservados = 0;
    std::size_t m_ajenos = 0;
    std::size_t m_presupuesto = 0;  // 0: no limit
    friend class ambito_almacen;
};

// Makes a store current on this thread for the lifetime of the scope.
class ambito_almacen {
public:
    explicit ambito_almacen(almacen& a);
    ~ambito_almacen();
    ambito_almacen(const ambito_almacen&) = delete;
    ambito_almacen& operator=(const ambito_almacen&) = delete;

private:
    almacen* m_anterior;
};

// A safe share of the machine's physical memory, the default budget of one build.
[[nodiscard]] std::size_t presupuesto_memoria_por_defecto();

}  // namespace quilvar
