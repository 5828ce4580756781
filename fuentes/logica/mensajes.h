// Messages of the logic core: a key of the message table, its arguments, and the text made
// with the built-in Spanish format. The window's message table formats the same key and
// arguments with the texts of the chosen language.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quilvar {

// Puts the arguments into a format text: ~w writes the next argument, ~d the next (integer)
// argument, ~n a line break, ~~ a tilde.
[[nodiscard]] std::string formatear(std::string_view formato, const std::vector<std::string>& argumentos);

// The built-in Spanish text of a key, empty for an unknown key.
[[nodiscard]] std::string_view texto_por_defecto(std::string_view clave);

struct error_mensaje : std::runtime_error {
    error_mensaje(std::string clave_mensaje, std::vector<std::string> args)
        : std::runtime_error(formatear(texto_por_defecto(clave_mensaje), args)),
          clave(std::move(clave_mensaje)),
          argumentos(std::move(args)) {}
    std::string clave;
    std::vector<std::string> argumentos;
};

}  // namespace quilvar
