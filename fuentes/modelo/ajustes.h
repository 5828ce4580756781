// The settings file `sld.ini`: a sequence of key(value) terms in program-file syntax.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quilvar {

struct informacion_general;
struct informacion_construccion;
struct informacion_colores;

struct entrada_ajustes {
    std::string clave;
    std::string valor;  // the value as a plain word: an atom's text, anything else written
};

// A term of another shape than key(value), or a syntax error: start-up cannot go on.
struct error_ajustes : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The entries in file order; none when the file is missing or cannot be opened. Raises
// error_ajustes, whose text names the file and what was wrong, for a malformed file.
[[nodiscard]] std::vector<entrada_ajustes> leer_ajustes(const std::filesystem::path& ruta);

// Hands each entry to its owner: idioma, editor and edInterno to the general state, ciclo to the
// build settings (its restore value stays), any other key to the colours.
void aplicar_ajustes(const std::vector<entrada_ajustes>& entradas, informacion_general& infoG,
                     informacion_construccion& infoC, informacion_colores& infoCol);

}  // namespace quilvar
