/*
 * Renders a graphics scene into EPS text by painting it on a paint device whose engine appends
 * PostScript operators to a string instead of drawing pixels. postscript_lienzo sizes the device
 * from limites_lienzo, renders the scene into it through a QPainter, and wraps the collected body
 * in a header, a prologue defining the F font and E ellipse procedures, and a matrix that flips
 * the canvas's downward y axis. The engine keeps the current pen, brush and transform from
 * updateState. It remembers the last colour, line width and font size it wrote, so a setting that
 * repeats is written only once.
 */
#include "interfaz/exportar_eps.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextItem>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace quilvar {

namespace {

std::string cifra(double v) {
    if (std::abs(v) < 0.005) return "0";
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.2f", v);
    std::string s = texto;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// A PostScript string in ISO Latin-1; what Latin-1 cannot hold shows as '?'.
std::string cadena_latin1(const QString& texto) {
    std::string s = "(";
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Parentheses and backslash are escaped because they delimit and escape PostScript
        // strings.
        if (u == '(' || u == ')' || u == '\\') {
            s += '\\';
            s += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x7f) {
            s += static_cast<char>(u);
        } else if (u >= 0xa0 && u <= 0xff) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(u));
            s += octal;
        } else if (u >= 0x20) {
            s += '?';
        }
    }
    return s + ")";
}

// Logical vertical resolution of the primary screen, or 96 when the application has no primary
// screen.
double resolucion_pantalla() {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->logicalDotsPerInchY() : 96.0;
}

// Paint engine that collects PostScript in `cuerpo`. Geometry is mapped through the current
// transform here, so the body is written in device pixels and the matrix from postscript_lienzo
// places it on the sheet. Pattern brushes, perspective transforms, conical gradients and
// Porter-Duff composition are left out of its declared features.
class motor_postscript : public QPaintEngine {
public:
    motor_postscript()
        : QPaintEngine(QPaintEngine::AllFeatures &
                       ~(QPaintEngine::PatternBrush | QPaintEngine::PerspectiveTransform |
                         QPaintEngine::ConicalGradientFill | QPaintEngine::PorterDuff)) {}

    // PostScript body that every draw call appends to; read back through
    // dispositivo_postscript::cuerpo.
    std::string cuerpo;
    // Pixels per inch used to turn point-sized fonts into pixel heights; the device sets it from
    // the screen.
    double resolucion = 96.0;

    // There is nothing to open or flush, because the output is the string itself.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only pen, brush and transform are followed; other painter state, such as clipping or
    // opacity, never reaches the output.
    void updateState(const QPaintEngineState& estado) override {
        const auto sucio = estado.state();
        if (sucio & DirtyPen) m_pluma = estado.pen();
        if (sucio & DirtyBrush) m_brocha = estado.brush();
        if (sucio & DirtyTransform) m_transformacion = estado.transform();
    }

    // The path is mapped before it is written, so its coordinates are already device pixels.
    void drawPath(const QPainterPath& camino) override {
        const QPainterPath p = m_transformacion.map(camino);
        if (p.isEmpty()) return;
        cuerpo += "newpath\n";
        for (int i = 0; i < p.elementCount(); ++i) {
            const QPainterPath::Element e = p.elementAt(i);
            switch (e.type) {
                case QPainterPath::MoveToElement:
                    cuerpo += punto(e) + " moveto\n";
                    break;
                case QPainterPath::LineToElement:
                    cuerpo += punto(e) + " lineto\n";
                    break;
                // A cubic arrives as one CurveToElement (first control point) followed by two
                // CurveToDataElements (second control point, then end point). All three go into
                // one curveto and the loop skips the two data elements. A curve cut short is
                // dropped.
                case QPainterPath::CurveToElement:
                    if (i + 2 < p.elementCount()) {
                        cuerpo += punto(e) + " " + punto(p.elementAt(i + 1)) + " " +
                                  punto(p.elementAt(i + 2)) + " curveto\n";
                        i += 2;
                    }
                    break;
                case QPainterPath::CurveToDataElement:
                    break;
            }
        }
        // The fill rule follows the path's: odd-even uses eofill, winding uses fill.
        pintar(true, p.fillRule() == Qt::OddEvenFill);
    }

    // Polygons with fewer than two points draw nothing.
    void drawPolygon(const QPointF* puntos, int n, PolygonDrawMode modo) override {
        if (n < 2) return;
        cuerpo += "newpath\n" + punto(m_transformacion.map(puntos[0])) + " moveto\n";
        for (int i = 1; i < n; ++i) cuerpo += punto(m_transformacion.map(puntos[i])) + " lineto\n";
        // A polyline is only stroked, never closed or filled; odd-even polygons use eofill, and
        // winding or convex ones use fill.
        if (modo == PolylineMode) {
            pintar(false, false);
            return;
        }
        cuerpo += "closepath\n";
        pintar(true, modo == OddEvenMode);
    }

    // All lines share one path and one stroke; without a pen nothing is written, since lines have
    // nothing to fill.
    void drawLines(const QLineF* lineas, int n) override {
        if (!con_pluma()) return;
        cuerpo += "newpath\n";
        for (int i = 0; i < n; ++i) {
            const QLineF l = m_transformacion.map(lineas[i]);
            cuerpo += punto(l.p1()) + " moveto " + punto(l.p2()) + " lineto\n";
        }
        pintar(false, false);
    }

    void drawRects(const QRectF* cajas, int n) override {
        for (int i = 0; i < n; ++i) {
            // Each box is mapped as a polygon so that rotation and shear survive. The polygon made
            // from a rectangle repeats its first corner, so only its first four points are used.
            const QPolygonF p = m_transformacion.map(QPolygonF(cajas[i]));
            if (p.size() < 4) continue;
            cuerpo += "newpath\n" + punto(p[0]) + " moveto " + punto(p[1]) + " lineto " +
                      punto(p[2]) + " lineto " + punto(p[3]) + " lineto closepath\n";
            pintar(true, false);
        }
    }

    // With only a translation in effect, the ellipse goes through the prologue's E with the mapped
    // centre and radii: a box 0,0,40x20 translated by 10,5 writes "30 15 20 10 E".
    void drawEllipse(const QRectF& caja) override {
        if (!m_transformacion.isScaling() && !m_transformacion.isRotating()) {
            const QRectF c = m_transformacion.mapRect(caja);
            cuerpo += cifra(c.center().x()) + " " + cifra(c.center().y()) + " " +
                      cifra(c.width() / 2) + " " + cifra(c.height() / 2) + " E\n";
            pintar(true, false);
            return;
        }
        // Otherwise the ellipse becomes a path mapped here. The transform is set to identity while
        // drawPath runs so it is not applied a second time, then put back.
        QPainterPath camino;
        camino.addEllipse(caja);
        const QTransform t = m_transformacion;
        m_transformacion = QTransform();
        drawPath(t.map(camino));
        m_transformacion = t;
    }

    void drawTextItem(const QPointF& origen, const QTextItem& item) override {
        const QString texto = item.text();
        // Text without a pen is skipped, and its colour comes from the pen.
        if (texto.isEmpty() || m_pluma.style() == Qt::NoPen) return;
        const QFont fuente = item.font();
        // Height in pixels is the font's pixel size when it has one; otherwise points are
        // converted at `resolucion`, e.g. 10 pt at 96 ppp gives 13.33.
        const double alto =
            fuente.pixelSize() > 0 ? fuente.pixelSize() : fuente.pointSizeF() * resolucion / 72.0;
        // Courier's glyphs advance 0.6 of the size; stretching them to the width Qt laid the run
        // out with keeps centred texts centred and listings aligned whatever the screen font.
        const double ancho = item.width() > 0 ? item.width() / (0.6 * texto.size()) : alto;
        const QPointF p = m_transformacion.map(origen);
        // The square root of the determinant's magnitude is the transform's mean linear scale,
        // applied to both font dimensions: a uniform scale of 2 has determinant 4 and gives factor
        // 2.
        const double escala = std::sqrt(std::abs(m_transformacion.determinant()));
        color(m_pluma.color());
        // The rounded size is also the cache key, so F is written again only when the size
        // changes.
        const std::string clave = cifra(ancho * escala) + " " + cifra(alto * escala);
        if (clave != m_fuente_actual) {
            cuerpo += clave + " F\n";
            m_fuente_actual = clave;
        }
        // cadena_latin1 escapes the text for the Latin-1 font the prologue builds.
        cuerpo += punto(p) + " moveto " + cadena_latin1(texto) + " show\n";
    }

    // Pixmaps add nothing to the body.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    static std::string punto(const QPointF& p) { return cifra(p.x()) + " " + cifra(p.y()); }
    static std::string punto(const QPainterPath::Element& e) {
        return cifra(e.x) + " " + cifra(e.y);
    }

    [[nodiscard]] bool con_pluma() const { return m_pluma.style() != Qt::NoPen; }

    // The colour is compared by its rounded text, so components that differ by less than 0.005
    // count as the same colour and write no new setrgbcolor.
    void color(const QColor& c) {
        const std::string rgb = cifra(c.redF()) + " " + cifra(c.greenF()) + " " + cifra(c.blueF());
        if (rgb == m_color_actual) return;
        cuerpo += rgb + " setrgbcolor\n";
        m_color_actual = rgb;
    }

    // Fills the current path with the brush and strokes it with the pen.
    void pintar(bool rellenable, bool par_impar) {
        // In PostScript, filling uses up the current path. When a stroke follows, the fill
        // therefore runs inside gsave/grestore, which brings the path back for stroke.
        const bool relleno = rellenable && m_brocha.style() != Qt::NoBrush;
        const bool trazo = con_pluma();
        if (relleno) {
            if (trazo) cuerpo += "gsave ";
            color(m_brocha.color());
            cuerpo += par_impar ? "eofill\n" : "fill\n";
            if (trazo) {
                cuerpo += "grestore\n";
                // grestore brought back the colour set before the fill.
                m_color_actual.clear();
            }
        }
        if (trazo) {
            color(m_pluma.color());
            // A non-cosmetic pen's width scales with the transform like the geometry, while a
            // cosmetic one keeps its pixel width. A width of zero or less becomes 1.
            double grosor = m_pluma.widthF();
            if (!m_pluma.isCosmetic())
                grosor *= std::sqrt(std::abs(m_transformacion.determinant()));
            if (grosor <= 0) grosor = 1.0;
            const std::string g = cifra(grosor);
            // As with colour, setlinewidth is written only when the rounded width changes.
            if (g != m_grosor_actual) {
                cuerpo += g + " setlinewidth\n";
                m_grosor_actual = g;
            }
            cuerpo += "stroke\n";
        }
        // With neither fill nor stroke, the path is discarded so that it does not join the next
        // one.
        if (!relleno && !trazo) cuerpo += "newpath\n";
    }

    QPen m_pluma;
    QBrush m_brocha;
    QTransform m_transformacion;
    // Last colour, line width and font size written. An empty string means unknown and forces the
    // next setting to be written.
    std::string m_color_actual;
    std::string m_grosor_actual;
    std::string m_fuente_actual;
};

// Paint device of a fixed pixel size whose only engine is a motor_postscript; it reports the
// screen's resolution so that text is laid out as on the canvas.
class dispositivo_postscript : public QPaintDevice {
public:
    dispositivo_postscript(int ancho, int alto) : m_ancho(ancho), m_alto(alto) {
        m_motor.resolucion = resolucion_pantalla();
    }
    ~dispositivo_postscript() override = default;

    // paintEngine() is const yet hands out the engine to paint on, hence the mutable member.
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_motor; }
    // Returns a copy of the body written so far.
    [[nodiscard]] std::string cuerpo() const { return m_motor.cuerpo; }

protected:
    int metric(PaintDeviceMetric metrica) const override {
        // The screen's resolution, so that fonts take the size in pixels they take on the canvas.
        const int ppp = static_cast<int>(std::lround(m_motor.resolucion));
        switch (metrica) {
            case PdmWidth:
                return m_ancho;
            case PdmHeight:
                return m_alto;
            case PdmWidthMM:
                // Millimetres follow from pixels and resolution, e.g. 960 pixels at 96 ppp give
                // 254 mm.
                return static_cast<int>(m_ancho * 25.4 / ppp);
            case PdmHeightMM:
                return static_cast<int>(m_alto * 25.4 / ppp);
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return ppp;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 0;
        }
    }

private:
    int m_ancho;
    int m_alto;
    mutable motor_postscript m_motor;
};

// QvLatin1 is a copy of the standard Courier font re-encoded to ISO Latin-1, matching
// cadena_latin1's octal escapes. F builds the font matrix from width and height with y negated:
// "13.33 13.33 F" makes [13.33 0 0 -13.33 0 0]. E saves the current matrix, translates to the
// centre, scales a unit circle by the radii and restores the matrix before any painting. The
// stroke width is therefore not scaled by the radii.
const char* const prologo =
    "/QvLatin1 /Courier findfont dup length dict begin\n"
    "  { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    "  /Encoding ISOLatin1Encoding def currentdict end definefont pop\n"
    "% width height F: the fixed-width font, upright in the canvas's downward coordinates\n"
    "/F { /QvLatin1 findfont [ 4 -2 roll 0 exch 0 exch neg 0 0 ] makefont setfont } bind def\n"
    "% cx cy rx ry E: an ellipse path, leaving the line width unscaled\n"
    "/E { matrix currentmatrix 5 1 roll 4 2 roll translate scale\n"
    "     newpath 0 0 1 0 360 arc closepath setmatrix } bind def\n";

}  // namespace

// Union of the scene bounding rectangles of visible items. Hidden items and those with null bounds
// are skipped. A scene with none gives a 1 x 1 box at the origin, so the result is never null.
QRectF limites_lienzo(const QGraphicsScene& escena) {
    QRectF limites;
    for (const QGraphicsItem* g : escena.items()) {
        if (!g->isVisible()) continue;
        const QRectF r = g->sceneBoundingRect();
        if (r.isNull()) continue;
        limites = limites.isNull() ? r : limites | r;
    }
    return limites.isNull() ? QRectF(0, 0, 1, 1) : limites;
}

// The device takes the bounds rounded up, at least 1 pixel each way (300.2 x 0 gives 301 x 1), and
// the bounds are rendered onto its origin at 1:1.
std::string postscript_lienzo(QGraphicsScene& escena, opciones_postscript opciones) {
    const QRectF zona = limites_lienzo(escena);
    const int ancho = std::max(1, static_cast<int>(std::ceil(zona.width())));
    const int alto = std::max(1, static_cast<int>(std::ceil(zona.height())));
    dispositivo_postscript dispositivo(ancho, alto);
    {
        // The window's white ground is the paper's: painting it would hide what lies behind an
        // EPS placed in a document.
        const QBrush fondo = escena.backgroundBrush();
        escena.setBackgroundBrush(Qt::NoBrush);
        QPainter pintor(&dispositivo);
        escena.render(&pintor, QRectF(0, 0, zona.width(), zona.height()), zona,
                      Qt::IgnoreAspectRatio);
        pintor.end();
        // The painter has already ended here, so the whole render ran without the background
        // brush.
        escena.setBackgroundBrush(fondo);
    }
    constexpr int margen = 1;  // half a line beyond the outermost graphics
    // One canvas pixel is one point, and the sheet swaps width and height when turned: 301 x 1
    // becomes 3 x 303 with the margin.
    const int ancho_hoja = (opciones.apaisado ? alto : ancho) + 2 * margen;
    const int alto_hoja = (opciones.apaisado ? ancho : alto) + 2 * margen;
    // The canvas's y runs downwards; apaisado, it runs across the sheet from its left edge.
    const std::string matriz =
        opciones.apaisado
            ? "[0 1 1 0 " + std::to_string(margen) + " " + std::to_string(margen) + "]"
            : "[1 0 0 -1 " + std::to_string(margen) + " " + std::to_string(alto + margen) + "]";
    std::string eps;
    eps += "%!PS-Adobe-3.0 EPSF-3.0\n";
    eps += "%%Creator: Quilvar 3.2\n";
    eps +=
        "%%BoundingBox: 0 0 " + std::to_string(ancho_hoja) + " " + std::to_string(alto_hoja) + "\n";
    eps += "%%LanguageLevel: 2\n";
    eps += "%%DocumentNeededResources: font Courier\n";
    eps += "%%EndComments\n";
    eps += "%%BeginProlog\n";
    eps += prologo;
    eps += "%%EndProlog\n";
    // Upright, [1 0 0 -1 1 h+1] sends canvas (x, y) to (x+1, h+1-y). Turned, [0 1 1 0 1 1] sends
    // it to (y+1, x+1), so the canvas's top lies along the sheet's left edge. Drawing starts with
    // line width 1, miter joins and butt caps.
    eps += "gsave\n" + matriz + " concat\n1 setlinewidth 0 setlinejoin 0 setlinecap\n";
    eps += dispositivo.cuerpo();
    eps += "grestore\n";
    eps += "showpage\n";
    return eps;
}

}  // namespace quilvar
