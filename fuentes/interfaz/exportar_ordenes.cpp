#include "interfaz/exportar_ordenes.h"

#include <QApplication>
#include <cstdlib>
#include <stdexcept>

#include "interfaz/aplicacion.h"
#include "interfaz/exportar_imagen.h"
#include "interfaz/lienzo.h"
#include "interfaz/menu_basico.h"
#include "interfaz/zona_dibujo.h"

namespace quilvar {

namespace {

// The message table was prepared by the command line before the build, --lang included.
void preparar_aplicacion() {
    if (QCoreApplication::instance()) return;
    const auto vacia = [](const char* v) { return !std::getenv(v) || !*std::getenv(v); };
    if (vacia("QT_QPA_PLATFORM") && vacia("DISPLAY") && vacia("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char nombre[] = "quilvar";
    static char* argv[] = {nombre, nullptr};
    // Lives until the process ends: the exporters may run more than once.
    static QApplication* aplicacion = new QApplication(argc, argv);
    (void)aplicacion;
}

void exportar_con_ventana(const arbol_visual& arbol, const ordenes& o, const std::string& ruta) {
    preparar_aplicacion();
    opciones_ventana opciones;
    opciones.programa = o.programa;
    opciones.objetivo = o.objetivo;
    // The tree is already built: the window's build driver takes it as it is.
    opciones.servicios.construccion = [&arbol](const std::string&, const std::string&,
                                               const opciones_construccion&) { return arbol; };
    std::string error;
    opciones.servicios.informe = [&error](const std::string& mensaje) { error = mensaje; };
    opciones.servicios.cursor = [](bool) {};
    opciones.servicios.progreso = [](std::size_t) { return true; };
    std::unique_ptr<myapp> ventana;
    try {
        ventana = std::make_unique<myapp>(std::move(opciones));
    } catch (const error_arranque& e) {
        throw std::runtime_error(*e.what() ? e.what() : error);
    }
    // The legend shows the rules of this build, not those of sld.ini.
    ventana->infoC.nivel = o.construccion.profundidad;
    ventana->infoC.regla_busqueda = std::string(palabra_regla(o.construccion.reglas.busqueda));
    ventana->infoC.regla_seleccion = std::string(palabra_regla(o.construccion.reglas.seleccion));
    ventana->infoC.deteccion_ciclos = o.construccion.reglas.ciclos ? "si" : "no";
    ventana->zd().programa_return();
    exportar_lienzo(ventana->lienzoArbol().escena(), ruta);
}

}  // namespace

std::map<std::string, exportador> exportadores_graficos() {
    std::map<std::string, exportador> mapa;
    for (const char* formato : {"eps", "svg", "png", "pdf"}) mapa[formato] = exportar_con_ventana;
    return mapa;
}

}  // namespace quilvar
