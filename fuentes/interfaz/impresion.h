// Printing. On Windows the drawing is cut into a grid of pages, each piece scaled onto its page
// through the system's print job; elsewhere the canvas's PostScript goes to `lpr`.
#pragma once

#include <QDialog>
#include <QRectF>
#include <string>
#include <vector>

class QGraphicsScene;

namespace quilvar {

class idioma;

// One piece of the drawing, in canvas pixels.
struct pieza_impresion {
    double x = 0, y = 0, ancho = 0, alto = 0;
    bool operator==(const pieza_impresion&) const = default;
};

// The pieces of the bounding box, rows top to bottom and each row left to right; none when
// either count is below 1 (a page count of 0 cannot divide the drawing).
[[nodiscard]] std::vector<pieza_impresion> piezas_impresion(const QRectF& caja, int horizontal,
                                                            int vertical);

struct medidas_impresion {
    double ppp_pantalla_x = 96, ppp_pantalla_y = 96;      // DX, DY
    double ancho_hoja = 0, alto_hoja = 0;                 // SW, SH: printable area in printer dots
    double ppp_impresora_x = 600, ppp_impresora_y = 600;  // PX, PY
};

// The isotropic mapping of one piece onto its page: a logical window in canvas pixels and a
// device viewport in printer dots, with a one-inch margin on every side.
struct correspondencia_pagina {
    double ventana_x = 0, ventana_y = 0, ventana_ancho = 0, ventana_alto = 0;
    int vista_x = 0, vista_y = 0, vista_ancho = 0, vista_alto = 0;
    bool tamano_pantalla = false;  // printed at screen size rather than shrunk to fit
    bool operator==(const correspondencia_pagina&) const = default;
};

[[nodiscard]] correspondencia_pagina imprimir4(const pieza_impresion& pieza,
                                               const medidas_impresion& m);

// Writes the PostScript to a temporary file of our own, runs `orden` on it (its words as
// arguments, no shell), waits, and removes the file. Raises std::runtime_error with a detail
// when any step fails, a missing command and a non-zero status included.
void imprimir_postscript(const std::string& postscript, const std::string& orden = "lpr");

// The Windows road's whole job: print set-up dialog, one page per piece. False when the user
// cancelled the set-up.
bool imprimir2(QGraphicsScene& escena, QWidget* dueno, int horizontal, int vertical);

// "Número de páginas": pages across and down, then imprimir2.
class numero_de_paginas : public QDialog {
    Q_OBJECT
public:
    numero_de_paginas(QWidget* ventana, QGraphicsScene& escena, const idioma& textos);
};

}  // namespace quilvar
