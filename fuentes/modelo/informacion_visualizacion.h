// Display settings: spacing, shifts, font size and three display choices, with their bounds
// and restore values. A change never rebuilds the tree; the caller recomputes positions.
#pragma once

#include <string>
#include <string_view>

namespace quilvar {

struct informacion_visualizacion {
    int factor_horizontal = 18;
    static constexpr int factor_horizontal_minimo = 1;
    static constexpr int factor_horizontal_maximo = 200;
    static constexpr int factor_horizontal_restauracion = 18;
    int salto_vertical = 12;
    static constexpr int salto_vertical_minimo = 1;
    static constexpr int salto_vertical_maximo = 100;
    static constexpr int salto_vertical_restauracion = 12;
    int desplazamiento_horizontal = 0;
    static constexpr int desplazamiento_horizontal_minimo = 0;
    static constexpr int desplazamiento_horizontal_maximo = 100;
    static constexpr int desplazamiento_horizontal_restauracion = 0;
    int desplazamiento_vertical = 0;
    static constexpr int desplazamiento_vertical_minimo = 0;
    static constexpr int desplazamiento_vertical_maximo = 100;
    static constexpr int desplazamiento_vertical_restauracion = 0;
    int fuente = 10;
    static constexpr int fuente_minimo = 6;
    static constexpr int fuente_maximo = 24;
    int fuente_restauracion = 10;  // the one restore value set at start-up (10 or 12)
    std::string etiqueta_arcos = "ambos";  // umg, numclausula or ambos
    static constexpr std::string_view etiqueta_arcos_restauracion = "ambos";
    std::string objetivo_mostrado = "completo";  // completo or seleccionado
    static constexpr std::string_view objetivo_mostrado_restauracion = "completo";
    std::string alineacion_objetivos = "si";
    static constexpr std::string_view alineacion_objetivos_restauracion = "si";

    // The four spacing commands act on the shift when SHIFT was held with the key.
    void inc_factor_o_desplazamiento_horizontal(bool shift);
    void dec_factor_o_desplazamiento_horizontal(bool shift);
    void inc_salto_o_desplazamiento_vertical(bool shift);
    void dec_salto_o_desplazamiento_vertical(bool shift);
    void inc_fuente();
    void dec_fuente();
    void cambio_etiqueta_arcos();
    void cambio_objetivo_mostrado();
    void cambio_alineacion_objetivos();
    void restaurar();
    // The start-up font choice: 10 for the small internal viewers (`chico`), 12 otherwise; it is
    // also the size that `restaurar` comes back to.
    void elegir_fuente(std::string_view editor_interno);
};

}  // namespace quilvar
