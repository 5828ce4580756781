// Colours of the node kinds, the arc labels, the program and the three stepping modes.
#pragma once

#include <string>
#include <string_view>

namespace quilvar {

// Colour names of the toolkit (X11 names), stored unchecked.
struct informacion_colores {
    std::string nodo = "darkBlue";
    std::string corte = "darkCyan";
    std::string fallo = "red";
    std::string exito = "darkGreen";
    std::string ciclo = "darkMagenta";
    std::string tope = "gray";
    std::string unificacion = "darkGoldenrod";
    std::string unificacion_primitiva = "chocolate";
    std::string programa = "black";
    std::string colorHastaExito = "green";
    std::string colorHastaPuntoRuptura = "red";
    std::string colorPasoAPaso = "blue";

    // One entry of the settings file; a key that names no colour is ignored.
    void procesar_color(std::string_view clave, std::string valor);
};

}  // namespace quilvar
