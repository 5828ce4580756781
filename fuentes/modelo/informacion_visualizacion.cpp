/*
 * Bounded steps, cyclic toggles and restore for the display settings. Every increment or decrement
 * goes through subir or bajar, which move a value by one only while it stays inside its bound, so
 * repeated key presses stop at the limit. The spacing commands choose between a factor and its
 * shift by the shift flag.
 */
#include "modelo/informacion_visualizacion.h"

namespace quilvar {

namespace {

void subir(int& valor, int maximo) {
    if (valor < maximo) ++valor;
}
void bajar(int& valor, int minimo) {
    if (valor > minimo) --valor;
}

}  // namespace

// Without shift the horizontal factor moves within 1 to 200; with shift the horizontal shift moves
// within 0 to 100.
void informacion_visualizacion::inc_factor_o_desplazamiento_horizontal(bool shift) {
    if (shift) {
        subir(desplazamiento_horizontal, desplazamiento_horizontal_maximo);
    } else {
        subir(factor_horizontal, factor_horizontal_maximo);
    }
}

void informacion_visualizacion::dec_factor_o_desplazamiento_horizontal(bool shift) {
    if (shift) {
        bajar(desplazamiento_horizontal, desplazamiento_horizontal_minimo);
    } else {
        bajar(factor_horizontal, factor_horizontal_minimo);
    }
}

void informacion_visualizacion::inc_salto_o_desplazamiento_vertical(bool shift) {
    if (shift) {
        subir(desplazamiento_vertical, desplazamiento_vertical_maximo);
    } else {
        subir(salto_vertical, salto_vertical_maximo);
    }
}

void informacion_visualizacion::dec_salto_o_desplazamiento_vertical(bool shift) {
    if (shift) {
        bajar(desplazamiento_vertical, desplazamiento_vertical_minimo);
    } else {
        bajar(salto_vertical, salto_vertical_minimo);
    }
}

void informacion_visualizacion::inc_fuente() { subir(fuente, fuente_maximo); }
void informacion_visualizacion::dec_fuente() { bajar(fuente, fuente_minimo); }

// Cycles umg, numclausula, ambos and back to umg; any other word restarts the cycle at umg.
void informacion_visualizacion::cambio_etiqueta_arcos() {
    if (etiqueta_arcos == "umg") {
        etiqueta_arcos = "numclausula";
    } else if (etiqueta_arcos == "numclausula") {
        etiqueta_arcos = "ambos";
    } else {
        etiqueta_arcos = "umg";
    }
}

void informacion_visualizacion::cambio_objetivo_mostrado() {
    // Any word other than "completo" becomes "completo".
    objetivo_mostrado = objetivo_mostrado == "completo" ? "seleccionado" : "completo";
}

void informacion_visualizacion::cambio_alineacion_objetivos() {
    alineacion_objetivos = alineacion_objetivos == "si" ? "no" : "si";
}

// fuente_restauracion is not a constant but whatever elegir_fuente last set, so the font returns
// to 10 or 12.
void informacion_visualizacion::restaurar() {
    factor_horizontal = factor_horizontal_restauracion;
    salto_vertical = salto_vertical_restauracion;
    desplazamiento_horizontal = desplazamiento_horizontal_restauracion;
    desplazamiento_vertical = desplazamiento_vertical_restauracion;
    fuente = fuente_restauracion;
    etiqueta_arcos = etiqueta_arcos_restauracion;
    objetivo_mostrado = objetivo_mostrado_restauracion;
    alineacion_objetivos = alineacion_objetivos_restauracion;
}

// Any editor name other than "chico" gives 12, and the restore value follows it.
void informacion_visualizacion::elegir_fuente(std::string_view editor_interno) {
    fuente = editor_interno == "chico" ? 10 : 12;
    fuente_restauracion = fuente;
}

}  // namespace quilvar
