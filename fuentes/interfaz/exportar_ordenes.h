// `quilvar ... --export tree.eps|svg|png|pdf`: the built tree drawn by an unseen main window, so
// the picture is the one the window would show, and exported like the window's Exportar.
#pragma once

#include <map>
#include <string>

#include "exportacion/linea_ordenes.h"

namespace quilvar {

// The exporters for the picture formats, keyed by extension; each makes the toolkit's
// application on first use (offscreen when there is no display).
[[nodiscard]] std::map<std::string, exportador> exportadores_graficos();

}  // namespace quilvar
