#include "logica/almacen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace quilvar {

namespace {
// Blocks start small, so that a small build costs little, and double up to a size at which a
// million-node tree takes a handful of them.
constexpr std::size_t primer_bloque = std::size_t{1} << 20;
constexpr std::size_t bloque_maximo = std::size_t{64} << 20;
constexpr std::size_t pagina_grande = std::size_t{2} << 20;
thread_local almacen* almacen_actual = nullptr;

// Blocks of finished stores, kept for the next build: the window rebuilds on every key, and a
// page written once costs nothing to write again, while a fresh one must be faulted in and
// zeroed (the larger part of a big build's time). The kernel may still take them back under
// pressure (MADV_FREE), and the reserve never holds more than its cap.
class reserva_bloques {
public:
    static reserva_bloques& global() {
        static auto* r = new reserva_bloques();  // lives as long as the process
        return *r;
    }
    void* tomar(std::size_t tamano) {
        std::lock_guard bloqueo(m_cerrojo);
        for (auto it = m_libres.begin(); it != m_libres.end(); ++it) {
            if (it->second == tamano) {
                void* p = it->first;
                m_libres.erase(it);
                m_bytes -= tamano;
                return p;
            }
        }
        return nullptr;
    }
    void devolver(void* p, std::size_t tamano) {
        {
            std::lock_guard bloqueo(m_cerrojo);
            if (m_bytes + tamano <= tope) {
                m_libres.emplace_back(p, tamano);
                m_bytes += tamano;
                madvise(p, tamano, MADV_FREE);
                return;
            }
        }
        munmap(p, tamano);
    }

private:
    static constexpr std::size_t tope = std::size_t{2} << 30;
    std::mutex m_cerrojo;
    std::vector<std::pair<void*, std::size_t>> m_libres;
    std::size_t m_bytes = 0;
};

}  // namespace

almacen::~almacen() {
    for (const bloque& b : m_bloques) reserva_bloques::global().devolver(b.inicio, b.tamano);
}

void almacen::comprobar_presupuesto() const {
    if (m_presupuesto != 0 && bytes_totales() > m_presupuesto) throw error_memoria{};
}

void almacen::cargar(std::size_t bytes) {
    m_ajenos += bytes;
    comprobar_presupuesto();
}

void almacen::nuevo_bloque(std::size_t bytes) {
    // A scratch store reuses the blocks it already has.
    while (!m_bloques.empty() && m_actual + 1 < m_bloques.size()) {
        ++m_actual;
        m_libre = m_bloques[m_actual].inicio;
        m_restante = m_bloques[m_actual].tamano;
        if (bytes <= m_restante) return;
    }
    std::size_t tamano = m_bloques.empty()
                             ? primer_bloque
                             : std::min(bloque_maximo, m_bloques.back().tamano * 2);
    tamano = std::max(tamano, (bytes + pagina_grande - 1) & ~(pagina_grande - 1));
    m_reservados += tamano;
    try {
        comprobar_presupuesto();
    } catch (...) {
        m_reservados -= tamano;
        throw;
    }
    void* p = reserva_bloques::global().tomar(tamano);
    if (p == nullptr) p = mmap(nullptr, tamano, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        m_reservados -= tamano;
        throw error_memoria{};
    }
    // Large pages: a big tree writes hundreds of megabytes, and a fault per 4 KiB page costs
    // more than the engine's own work on them.
    if (tamano >= pagina_grande) madvise(p, tamano, MADV_HUGEPAGE);
    m_bloques.push_back({static_cast<std::byte*>(p), tamano});
    m_actual = m_bloques.size() - 1;
    m_libre = m_bloques.back().inicio;
    m_restante = tamano;
}

std::size_t almacen::bytes_usados() const {
    std::size_t usados = 0;
    for (std::size_t i = 0; i < m_actual && i < m_bloques.size(); ++i) usados += m_bloques[i].tamano;
    if (!m_bloques.empty()) usados += m_bloques[m_actual].tamano - m_restante;
    return usados;
}

void almacen::volver_a(const posicion& p) {
    m_actual = p.bloque;
    m_libre = p.libre;
    m_restante = p.restante;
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
