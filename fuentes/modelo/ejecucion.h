// The build driver: asks the engine for the finished tree, flattens it into the node and program
// records, sets the counters, and computes every node's position.
//
// This is the one place where a build's errors are caught; they are reported through the
// reporter it is given, and a failed build leaves the records and counters of the previous one.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "logica/estr_sv.h"
#include "modelo/idioma.h"
#include "modelo/informacion_arbol.h"
#include "modelo/informacion_programa.h"
#include "modelo/recorrido.h"
#include "motor/resolver_xpce.h"

namespace quilvar {

struct informacion_general;
struct informacion_construccion;
struct informacion_visualizacion;
struct informacion_colores;

// The engine's entry, as resolver_xpce is called: goal file, program file, options.
using funcion_construccion =
    std::function<arbol_visual(const std::string&, const std::string&, const opciones_construccion&)>;
// Width in pixels of a listing text (possibly several lines) at a font size in points.
using funcion_medida = std::function<double(const std::string& texto, int tamano_fuente)>;

// resolver_xpce when the engine is linked in; otherwise a function that fails every build.
[[nodiscard]] funcion_construccion construccion_por_defecto();

// A rough width for when no toolkit measures: the longest line at 0.6 of the size per character.
[[nodiscard]] double medida_aproximada(const std::string& texto, int tamano_fuente);

// Called inside a catch block: the message a build's error shows in the language of `textos`
// (error_falta_memoria, error_creacion_arbol with the error's written form, or a loading
// message); nothing for a cancelled build, which is not reported.
[[nodiscard]] std::optional<std::string> mensaje_del_error_actual(const idioma& textos);

struct servicios_ejecucion {
    funcion_construccion construccion;  // empty: construccion_por_defecto()
    funcion_medida medida;              // empty: medida_aproximada
    funcion_informe informe;            // empty: standard error
    // Busy (true) and normal (false) pointer shape of the main window; may be empty.
    std::function<void(bool ocupado)> cursor;
    // Progress of the engine; returning false cancels the build, which then fails silently.
    std::function<bool(std::size_t)> progreso;
    std::size_t presupuesto_memoria = 0;  // 0: the engine's default share
    const idioma* textos = nullptr;       // nullptr: idioma::global()
};

class ejecucion {
public:
    ejecucion(informacion_general& infoG, informacion_visualizacion& infoV,
              informacion_construccion& infoC, informacion_colores& infoCol,
              recorrido<informacion_arbol>& recArbol, recorrido<informacion_programa>& recProg,
              servicios_ejecucion servicios = {});

    // One build. False after the error has been reported (or silently, for a cancelled build
    // and for an engine run that gives no tree); the previous records and counters then stay.
    bool construir();
    // Positions and extents again from the current display settings.
    void parametrizar();
    void coordenadas(informacion_arbol& registro);
    void maximo_ancho(informacion_programa& registro);

    [[nodiscard]] servicios_ejecucion& servicios() { return m_servicios; }

private:
    [[nodiscard]] const idioma& textos() const;

    informacion_general& infoG;
    informacion_visualizacion& infoV;
    informacion_construccion& infoC;
    informacion_colores& infoCol;
    recorrido<informacion_arbol>& recArbol;
    recorrido<informacion_programa>& recProg;
    servicios_ejecucion m_servicios;
};

}  // namespace quilvar
