// Pictures of the canvas, by the target's extension: eps (our PostScript), svg, png and pdf.
// Every one is written beside its target and renamed over it.
#pragma once

#include <string>

class QGraphicsScene;

namespace quilvar {

// The export dialog's first proposal: the program file with its last extension replaced by eps
// (or eps added), folders kept.
[[nodiscard]] std::string nombre_exportacion(const std::string& programa);

// True for the extensions exportar_lienzo writes (any case).
[[nodiscard]] bool formato_exportable(const std::string& ruta);

// Raises std::runtime_error with a readable reason (unknown extension, unwritable target).
void exportar_lienzo(QGraphicsScene& escena, const std::string& ruta);

}  // namespace quilvar
