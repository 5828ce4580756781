/*
 * Steps the depth bound one at a time within 1 to 100, flips the cycle switch and restores the
 * start-up settings.
 */
#include "modelo/informacion_construccion.h"

namespace quilvar {

void informacion_construccion::inc_nivel() {
    if (nivel_maximo > nivel) ++nivel;
}

void informacion_construccion::dec_nivel() {
    if (nivel_minimo < nivel) --nivel;
}

void informacion_construccion::cambio_deteccion_ciclos() {
    // Only "si" becomes "no"; any other word becomes "si".
    deteccion_ciclos = deteccion_ciclos == "si" ? "no" : "si";
}

void informacion_construccion::restaurar() {
    nivel = nivel_restauracion;
    deteccion_ciclos = deteccion_ciclos_restauracion;
    regla_busqueda = regla_busqueda_restauracion;
    regla_seleccion = regla_seleccion_restauracion;
}

}  // namespace quilvar
