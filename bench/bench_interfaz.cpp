// The drawing zone on large trees, offscreen: the whole drawing, one step, and painting one
// screenful at places across the tree (what scrolling costs).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "banco_ventana.h"
#include "interfaz/capa_arbol.h"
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
    explicit banco(int profundidad) : banco_ventana(profundidad) {}
};

// Depth 16: 131,071 nodes.
void BM_dibujo_completo(benchmark::State& estado) {
    banco b(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        b.zd->programa_return();
        benchmark::DoNotOptimize(b.zd->nodos_dibujados());
    }
    estado.counters["nodos"] = b.infoG.numero_nodos;
}
BENCHMARK(BM_dibujo_completo)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_paso(benchmark::State& estado) {
    banco b(static_cast<int>(estado.range(0)));
    b.zd->programa_return();
    b.zd->iniciar();
    for (auto _ : estado) {
        b.zd->paso_a_paso();
        // Wrapping round to the root clears the canvas; steps are timed on a drawn tree.
        if (b.zd->indice >= b.infoG.numero_nodos - 1) {
            estado.PauseTiming();
            b.zd->iniciar();
            estado.ResumeTiming();
        }
    }
    estado.counters["nodos"] = b.infoG.numero_nodos;
}
BENCHMARK(BM_paso)->Arg(12)->Arg(16)->Unit(benchmark::kMicrosecond);

// One 1600x1000 screenful painted at 64 places along the bottom rows, where nodes are densest.
void BM_pintar_pantalla(benchmark::State& estado) {
    banco b(static_cast<int>(estado.range(0)));
    b.zd->programa_return();
    const QRectF todo = b.vista.escena().sceneRect();
    QImage imagen(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : estado) {
        const double x = todo.left() + (todo.width() - 1600) * (k++ % 64) / 63.0;
        const QRectF zona(x, std::max(todo.top(), todo.bottom() - 1000), 1600, 1000);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        b.vista.escena().render(&pintor, QRectF(0, 0, 1600, 1000), zona);
    }
    estado.counters["nodos"] = b.infoG.numero_nodos;
}
BENCHMARK(BM_pintar_pantalla)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvar

int main(int argc, char** argv) { return quilvar::ejecutar_bancos_con_qt(argc, argv); }
