// The canvas as Encapsulated PostScript. Qt writes no PostScript, so the scene is painted through
// a paint engine of our own that turns every text, line, polygon, ellipse and box into
// PostScript operators: the EPS shows exactly what the window paints.
#pragma once

#include <QRectF>
#include <string>

class QGraphicsScene;

namespace quilvar {

struct opciones_postscript {
    // The drawing turned a quarter, its top towards the left edge of the sheet, as printed.
    bool apaisado = true;
};

// The area a picture of the scene takes: every graphic on it, the hidden frame box included.
[[nodiscard]] QRectF limites_lienzo(const QGraphicsScene& escena);

// The whole EPS file, ending with the line "showpage".
[[nodiscard]] std::string postscript_lienzo(QGraphicsScene& escena,
                                            opciones_postscript opciones = {});

}  // namespace quilvar
