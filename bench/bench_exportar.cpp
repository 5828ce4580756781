// Pictures of large trees, offscreen: the EPS text and the PNG of the whole drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "banco_ventana.h"
#include "interfaz/exportar_eps.h"
#include "interfaz/exportar_imagen.h"
#include "interfaz/kit_qt.h"
#include "interfaz/lienzo.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_colores.h"

namespace quilvar {
namespace {

// The drawing zone over a complete binary tree of the given depth.
struct banco : banco_ventana {
    explicit banco(int profundidad) : banco_ventana(profundidad) { zd->programa_return(); }
};

// Depth 16: 131,071 nodes.
void BM_postscript(benchmark::State& estado) {
    banco b(static_cast<int>(estado.range(0)));
    std::size_t bytes = 0;
    for (auto _ : estado) {
        const std::string eps = postscript_lienzo(b.vista.escena());
        bytes = eps.size();
        benchmark::DoNotOptimize(eps.data());
    }
    estado.counters["nodos"] = b.infoG.numero_nodos;
    estado.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_postscript)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond);

// PNG is bounded by the picture's area, not the node count: a wide tree makes a huge image.
void BM_png(benchmark::State& estado) {
    banco b(static_cast<int>(estado.range(0)));
    const auto ruta = (std::filesystem::temp_directory_path() / "quilvar_bench.png").string();
    for (auto _ : estado) exportar_lienzo(b.vista.escena(), ruta);
    std::filesystem::remove(ruta);
    estado.counters["nodos"] = b.infoG.numero_nodos;
}
BENCHMARK(BM_png)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvar

int main(int argc, char** argv) { return quilvar::ejecutar_bancos_con_qt(argc, argv); }
