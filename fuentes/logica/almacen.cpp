#include "logica/almacen.h"

#include <unistd.h>

#include <algorithm>

namespace quilvar {

namespace {
constexpr std::size_t tamano_bloque = std::size_t{1} << 20;
thread_local almacen* almacen_actual = nullptr;
}  // namespace

void almacen::comprobar_presupuesto() const {
    if (m_presupuesto != 0 && bytes_totales() > m_presupuesto) throw error_memoria{};
}

void almacen::cargar(std::size_t bytes) {
    m_ajenos += bytes;
    comprobar_presupuesto();
}

void* almacen::reservar(std::size_t bytes) {
    bytes = (bytes + 7) & ~std::size_t{7};
    if (bytes > m_restante) {
        const std::size_t tamano = std::max(tamano_bloque, bytes);
        m_reservados += tamano;
        comprobar_presupuesto();
        m_bloques.push_back(std::make_unique_for_overwrite<std::byte[]>(tamano));
        m_libre = m_bloques.back().get();
        m_restante = tamano;
    }
    void* p = m_libre;
    m_libre += bytes;
    m_restante -= bytes;
    m_usados += bytes;
    return p;
}

almacen& almacen::actual() {
    if (almacen_actual != nullptr) return *almacen_actual;
    static almacen* global = new almacen();  // lives as long as the process
    return *global;
}

ambito_almacen::ambito_almacen(almacen& a) : m_anterior(almacen_actual) { almacen_actual = &a; }
ambito_almacen::~ambito_almacen() { almacen_actual = m_anterior; }

std::size_t presupuesto_memoria_por_defecto() {
    const long paginas = sysconf(_SC_PHYS_PAGES);
    const long tamano = sysconf(_SC_PAGE_SIZE);
    if (paginas <= 0 || tamano <= 0) return std::size_t{2} << 30;
    // Half of physical memory leaves room for the window, the display texts and the system.
    return static_cast<std::size_t>(paginas) * static_cast<std::size_t>(tamano) / 2;
}

}  // namespace quilvar
