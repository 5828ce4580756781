// A drawing zone over a large synthetic tree, offscreen, for the window's benchmarks.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "../pruebas/interfaz/arbol_de_prueba.h"
#include "interfaz/kit_qt.h"
#include "interfaz/lienzo.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_colores.h"

namespace quilvar {

// Members are constructed in declaration order, so `arbol` is ready before the constructor body
// runs, and the body wires the build service, builds the model and then creates the drawing zone
// over it.
struct banco_ventana {
    explicit banco_ventana(int profundidad) : arbol(pruebas::arbol_binario(profundidad)) {
        servicios_ejecucion s;
        // The build service ignores its arguments and returns `arbol` by value, so every build
        // gets a fresh copy of the tree made once here.
        s.construccion = [this](const std::string&, const std::string&, const opciones_construccion&) {
            return arbol;
        };
        s.medida = [](const std::string& t, int tamano) { return ancho_texto(tamano, t); };
        s.textos = &textos;
        ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg, s);
        // Nothing can be measured without a built model, so a failed build ends the process.
        if (!ejec->construir()) std::abort();
        // 1600x1000 is the same screenful that BM_pintar_pantalla paints.
        vista.resize(1600, 1000);
        // Created last, after the build has filled the model objects it is handed.
        zd = std::make_unique<zona_dibujo>(vista, recArbol, recProg, infoV, infoC, infoG, infoCol,
                                           &textos);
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

// The benchmarks' main under an offscreen Qt application.
inline int ejecutar_bancos_con_qt(int argc, char** argv) {
    // The platform is set only when the caller has not chosen one, and it must be set before
    // QApplication is constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication takes its own arguments from argc and argv before benchmark::Initialize reads
    // the rest. The return value is 0 whatever the benchmarks report.
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quilvar
