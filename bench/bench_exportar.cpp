// Pictures of large trees, offscreen: the EPS text and the PNG of the whole drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "../pruebas/interfaz/arbol_de_prueba.h"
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

struct banco {
    explicit banco(int profundidad) : arbol(pruebas::arbol_binario(profundidad)) {
        servicios_ejecucion s;
        s.construccion = [this](const std::string&, const std::string&,
                                const opciones_construccion&) { return arbol; };
        s.medida = [](const std::string& t, int tamano) { return ancho_texto(tamano, t); };
        s.textos = &textos;
        ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg, s);
        if (!ejec->construir()) std::abort();
        zd = std::make_unique<zona_dibujo>(vista, recArbol, recProg, infoV, infoC, infoG, infoCol,
                                           &textos);
        zd->programa_return();
    }
    arbol_visual arbol;
    idioma textos;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    informacion_general infoG;
    informacion_construccion infoC;
    informacion_visualizacion infoV;
    informacion_colores infoCol;
    std::unique_ptr<ejecucion> ejec;
    lienzo vista;
    std::unique_ptr<zona_dibujo> zd;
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

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
