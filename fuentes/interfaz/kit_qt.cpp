/*
 * Resolves X11 colour names to Qt colours, builds the fixed-width screen font, measures multi-line
 * text with it, draws lines with arrowheads and opens dialogs modal over a widget. color_x11 first
 * normalises the name, then looks it up in its own table of X11 values, then in the grayN/greyN
 * ramp, and only then asks Qt's parser. ancho_texto chains fuente_pantalla and medir_texto, so
 * text is measured in the same font it is drawn with.
 */
#include "interfaz/kit_qt.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

namespace quilvar {

namespace {

// Drops every blank and lowercases each byte read as Latin-1, so "Navy Blue" becomes "navyblue",
// the key the table uses.
QString normalizar(std::string_view nombre) {
    QString n;
    for (const char c : nombre) {
        if (c != ' ') n += QChar::fromLatin1(c).toLower();
    }
    return n;
}

}  // namespace

QColor color_x11(std::string_view nombre) {
    // Where X11 and the SVG table that QColor knows disagree, X11 wins: gray is light in X11.
    static const QHash<QString, QColor> diferencias{
        {"gray", QColor(190, 190, 190)},   {"grey", QColor(190, 190, 190)},
        {"green", QColor(0, 255, 0)},      {"maroon", QColor(176, 48, 96)},
        {"purple", QColor(160, 32, 240)},  {"webgray", QColor(128, 128, 128)},
        {"webgreen", QColor(0, 128, 0)},   {"navyblue", QColor(0, 0, 128)},
        {"lightgoldenrod", QColor(238, 221, 130)}, {"violetred", QColor(208, 32, 144)},
    };
    const QString n = normalizar(nombre);
    // An empty or all-blank name gives black.
    if (n.isEmpty()) return Qt::black;
    if (const auto it = diferencias.find(n); it != diferencias.end()) return *it;
    // Example: "gray50" leaves "50", so p = 50 and v = lround(127.5) = 128, giving (128,128,128).
    // A bare "gray" is already caught by the table, and "gray101" fails the range check and goes
    // on to Qt's parser.
    for (const char* prefijo_c : {"gray", "grey"}) {
        const QString prefijo = QString::fromLatin1(prefijo_c);
        if (n.startsWith(prefijo) && n.size() > prefijo.size()) {
            bool ok = false;
            const int p = n.mid(prefijo.size()).toInt(&ok);
            if (ok && p >= 0 && p <= 100) {
                const int v = static_cast<int>(std::lround(p * 255.0 / 100.0));
                return QColor(v, v, v);
            }
        }
    }
    // An invalid result from Qt's parser also gives black.
    const QColor c = QColor::fromString(n);
    return c.isValid() ? c : QColor(Qt::black);
}

QFont fuente_pantalla(int puntos) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Sizes below 1 are raised to 1, since Qt needs a positive point size.
    f.setPointSize(std::max(1, puntos));
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setStyleHint(QFont::Monospace);
    return f;
}

QSizeF medir_texto(const QFont& fuente, const QString& texto) {
    const QFontMetricsF medidas(fuente);
    double ancho = 0.0;
    int lineas = 0;
    // A text with n newlines counts n + 1 lines; an empty text counts one line, so it is one
    // line-spacing high and zero wide.
    for (const QStringView linea : QStringView(texto).split(u'\n')) {
        ancho = std::max(ancho, medidas.horizontalAdvance(linea.toString()));
        ++lineas;
    }
    // Both sizes are rounded up, so the box is never smaller than the text.
    return {std::ceil(ancho), std::ceil(lineas * medidas.lineSpacing())};
}

double ancho_texto(int puntos, const std::string& texto) {
    return medir_texto(fuente_pantalla(puntos), a_qstring(texto)).width();
}

void pintar_linea_flecha(QPainter& pintor, QPointF desde, QPointF hasta, bool flecha_inicio,
                         bool flecha_fin) {
    pintor.drawLine(desde, hasta);
    // The head is a triangle with its tip on the end point, its base 9 px back along the line and
    // 3.5 px to each side. A line of zero length gets no head, as it has no direction.
    const auto punta = [&](QPointF extremo, QPointF otro) {
        const QPointF d = extremo - otro;
        const double largo = std::hypot(d.x(), d.y());
        if (largo < 1e-9) return;
        const QPointF u = d / largo;
        const QPointF normal(-u.y(), u.x());
        constexpr double longitud = 9.0;
        constexpr double semiancho = 3.5;
        const QPointF base = extremo - u * longitud;
        pintor.save();
        pintor.setBrush(pintor.pen().color());
        pintor.drawPolygon(QPolygonF{extremo, base + normal * semiancho, base - normal * semiancho});
        pintor.restore();
    };
    if (flecha_inicio) punta(desde, hasta);
    if (flecha_fin) punta(hasta, desde);
}

void abrir_modal(QWidget* dialogo, QWidget* centro, QWidget* foco) {
    // The dialog frees itself when it closes, so callers hand over a newly made dialog and keep no
    // pointer to it.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowModality(Qt::ApplicationModal);
    // Sizing comes first so that the width and height used for centring are final.
    dialogo->adjustSize();
    if (centro) {
        const QPoint medio = centro->mapToGlobal(centro->rect().center());
        dialogo->move(medio - QPoint(dialogo->width() / 2, dialogo->height() / 2));
    }
    if (foco) {
        QObject::connect(dialogo, &QObject::destroyed, foco, [foco] {
            foco->activateWindow();
            foco->setFocus(Qt::OtherFocusReason);
        });
    }
    dialogo->show();
}

}  // namespace quilvar
