// What the window needs of Qt beyond plain widgets: X11 colour names, the screen font, text
// measured the way nodes and program lines are drawn, and arrows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <string>
#include <string_view>

class QPainter;
class QWidget;

namespace quilvar {

[[nodiscard]] inline QString a_qstring(std::string_view texto) {
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// X11 names, as settings files and colour records give them; an unknown name is black, so a
// mistyped colour in sld.ini shows as black text instead of stopping the drawing.
[[nodiscard]] QColor color_x11(std::string_view nombre);

// "Screen font, roman, size N": the system's fixed-width font, so that listings and the trace
// align by blanks.
[[nodiscard]] QFont fuente_pantalla(int puntos);

// Width of the widest line and height of all lines of a multi-line text.
[[nodiscard]] QSizeF medir_texto(const QFont& fuente, const QString& texto);

// Width in pixels of a text in the screen font at a size; what the build driver measures the
// program listing with.
[[nodiscard]] double ancho_texto(int puntos, const std::string& texto);

// A straight line with filled arrowheads at the chosen ends.
void pintar_linea_flecha(QPainter& pintor, QPointF desde, QPointF hasta, bool flecha_inicio,
                         bool flecha_fin);

// Dialogs open modal to their owner, centred on it, and give the keyboard back to `foco` when
// they close (the canvas must keep receiving the key bindings).
void abrir_modal(QWidget* dialogo, QWidget* centro, QWidget* foco);

}  // namespace quilvar
