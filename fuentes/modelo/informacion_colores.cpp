/*
 * Routes one colour setting to the field it names through a fixed table of key and member-pointer
 * pairs.
 */
#include "modelo/informacion_colores.h"

#include <array>
#include <utility>

namespace quilvar {

void informacion_colores::procesar_color(std::string_view clave, std::string valor) {
    // Keys are matched exactly and case-sensitively, and several file keys differ from the member
    // names: uniColor sets unificacion, uniPrimColor sets unificacion_primitiva.
    const std::array<std::pair<std::string_view, std::string informacion_colores::*>, 12> casillas{{
        {"nodoColor", &informacion_colores::nodo},
        {"corteColor", &informacion_colores::corte},
        {"falloColor", &informacion_colores::fallo},
        {"exitoColor", &informacion_colores::exito},
        {"cicloColor", &informacion_colores::ciclo},
        {"topeColor", &informacion_colores::tope},
        {"uniColor", &informacion_colores::unificacion},
        {"uniPrimColor", &informacion_colores::unificacion_primitiva},
        {"programaColor", &informacion_colores::programa},
        {"colorHastaExito", &informacion_colores::colorHastaExito},
        {"colorHastaPuntoRuptura", &informacion_colores::colorHastaPuntoRuptura},
        {"colorPasoAPaso", &informacion_colores::colorPasoAPaso},
    }};
    for (const auto& [k, casilla] : casillas) {
        if (k == clave) {
            // The first match takes the moved value; a key with no match changes no colour and the
            // value is dropped.
            this->*casilla = std::move(valor);
            return;
        }
    }
}

}  // namespace quilvar
