// An ordered vector of records indexed from 1: the tree's node records and the program's lines.
//
// Records are shared: what the window draws may keep a record alive after a new build has
// emptied the vector, so that an action attached to an old drawing never reaches a freed record.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace quilvar {

template <typename T>
class recorrido {
public:
    recorrido() = default;
    recorrido(const recorrido&) = delete;
    recorrido& operator=(const recorrido&) = delete;
    recorrido(recorrido&&) noexcept = default;
    recorrido& operator=(recorrido&& otro) noexcept {
        if (this != &otro) {
            borrar();
            m_lista = std::move(otro.m_lista);
        }
        return *this;
    }
    ~recorrido() { borrar(); }

    void insertar_ultimo(std::shared_ptr<T> elemento) { m_lista.push_back(std::move(elemento)); }

    // The element at index i counting from 1; nullptr (nothing) outside 1 to longitud().
    [[nodiscard]] T* elemento(std::size_t i) const {
        return i >= 1 && i <= m_lista.size() ? m_lista[i - 1].get() : nullptr;
    }
    // The same element, shared, for whoever must keep it beyond the next build.
    [[nodiscard]] std::shared_ptr<T> compartido(std::size_t i) const {
        return i >= 1 && i <= m_lista.size() ? m_lista[i - 1] : nullptr;
    }
    [[nodiscard]] std::size_t longitud() const { return m_lista.size(); }

    template <typename Accion>
    void aplicar(Accion&& accion) const {
        for (const auto& e : m_lista) accion(*e);
    }

    // Newest first: node records hold their parent, and releasing children before parents keeps
    // the release of a deep tree from recursing once per level.
    void borrar() {
        while (!m_lista.empty()) m_lista.pop_back();
    }

    void reservar(std::size_t n) { m_lista.reserve(n); }

private:
    std::vector<std::shared_ptr<T>> m_lista;
};

}  // namespace quilvar
