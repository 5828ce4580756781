// The build settings: depth bound, rules and cycle switch, each with its restore value.
//
// The rules are plain words, not enumerations: the settings file can put any word into
// `deteccion_ciclos`, and every reader treats an unknown word as the remaining case.
#pragma once

#include <string>
#include <string_view>

namespace quilvar {

struct informacion_construccion {
    int nivel = 10;
    static constexpr int nivel_minimo = 1;
    static constexpr int nivel_maximo = 100;
    static constexpr int nivel_restauracion = 10;
    static constexpr std::string_view deteccion_ciclos_restauracion = "no";
    std::string deteccion_ciclos = "no";
    static constexpr std::string_view regla_busqueda_restauracion = "arriba";
    std::string regla_busqueda = "arriba";
    static constexpr std::string_view regla_seleccion_restauracion = "izquierda";
    std::string regla_seleccion = "izquierda";

    void inc_nivel();
    void dec_nivel();
    void cambio_deteccion_ciclos();
    void restaurar();
};

}  // namespace quilvar
