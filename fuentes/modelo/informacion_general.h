// The general state: file names, editor settings, and what the last build left behind.
#pragma once

#include <string>

namespace quilvar {

struct informacion_general {
    std::string programa;
    std::string objetivo;
    std::string idioma = "es";
    std::string mi_editor = editor_por_defecto();
    std::string editor_interno = "chico";
    int maxima_profundidad = 0;
    std::string estado = "completo";
    int numero_nodos = 0;
    double maxima_longitud_rama_izquierda = 0.0;
    double maximo_ancho_programa = 0.0;
    double desplazamiento = 0.0;

    // notepad on Windows, vi elsewhere.
    [[nodiscard]] static std::string editor_por_defecto();
};

}  // namespace quilvar
