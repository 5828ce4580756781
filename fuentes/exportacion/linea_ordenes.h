// The command line: one build with the given settings, written to a file or summarised.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "motor/resolver_xpce.h"

namespace quilvar {

struct ordenes {
    std::string programa;
    std::string objetivo;
    opciones_construccion construccion;
    std::optional<std::uint64_t> semilla;
    std::string exportar;  // OUT, its extension picks the format
    bool estadisticas = false;
    bool imprimir = false;  // the text tree on standard output
    std::optional<int> traza;
    std::string idioma;
};

// Writes a picture of the tree (formats the window layer adds: eps, svg, png, pdf).
using exportador = std::function<void(const arbol_visual&, const ordenes&, const std::string& ruta)>;

// Parses argv; nullopt with a message in `error` on bad usage.
[[nodiscard]] std::optional<ordenes> leer_ordenes(const std::vector<std::string>& argumentos,
                                                  std::string& error);

[[nodiscard]] std::string uso();

// Exit status: 0 done, 1 a load or build error (message on `err`), 2 bad usage.
int ejecutar_ordenes(const std::vector<std::string>& argumentos, std::ostream& out,
                     std::ostream& err, const std::map<std::string, exportador>& extra = {});

}  // namespace quilvar
