/*
 * Fills `~` directives in a format text with string arguments, and maps message keys to built-in
 * Spanish texts.
 */
#include "logica/mensajes.h"

#include <array>
#include <utility>

namespace quilvar {

std::string formatear(std::string_view formato, const std::vector<std::string>& argumentos) {
    std::string texto;
    std::size_t siguiente = 0;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        const char c = formato[i];
        // A lone `~` at the end is copied as is.
        if (c != '~' || i + 1 == formato.size()) {
            texto += c;
            continue;
        }
        switch (const char d = formato[++i]) {
            case 'w':
            case 'd':
            case 'a':
                // `~w`, `~d` and `~a` take the arguments in order; once they run out, these
                // directives write nothing.
                if (siguiente < argumentos.size()) texto += argumentos[siguiente++];
                break;
            case 'n': texto += '\n'; break;
            case '~': texto += '~'; break;
            default:
                // An unknown directive such as `~x` is kept verbatim.
                texto += '~';
                texto += d;
        }
    }
    return texto;
}

std::string_view texto_por_defecto(std::string_view clave) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> textos{{
        {"error_nombre_fichero", "No se ha encontrado ~n~n~w"},
        {"error_lectura_fichero", "Error de sintexis en ~w~n~w~nFila : ~d"},
        {"error_creacion_arbol", "Se ha producido un error~n~w~nInténtelo de nuevo"},
    }};
    for (const auto& [k, t] : textos) {
        if (k == clave) return t;
    }
    // For an unknown key, formatear then yields an empty message.
    return {};
}

}  // namespace quilvar
