/*
 * Tests the Qt helper layer: colour lookup by X11 name, the fixed-pitch screen font with its text
 * measurement, and the tree layer. The tree layer stores node drawings, reports which nodes or
 * arcs meet a rectangle, hit-tests points and paints. Each test first calls pruebas::aplicacion()
 * so a Qt application exists before fonts, colours or painters are used. The layer tests build
 * every node through one helper with fixed box sizes, so each expected bound and hit point follows
 * from the coordinates passed in.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include "entorno.h"
#include "interfaz/capa_arbol.h"
#include "interfaz/kit_qt.h"

namespace quilvar {
namespace {

TEST(ColorX11, NombresDeLasPartesYDesconocidos) {
    pruebas::aplicacion();
    struct caso {
        const char* nombre;
        QColor esperado;
    };
    // Unknown names, the empty string, a gray level past 100 and a malformed hex form are all
    // expected to come back black, so the table checks failed lookups as well as good ones.
    const caso casos[] = {
        {"darkBlue", QColor(0, 0, 139)},      {"darkGoldenrod", QColor(184, 134, 11)},
        {"chocolate", QColor(210, 105, 30)},  {"gray", QColor(190, 190, 190)},
        {"green", QColor(0, 255, 0)},         {"darkGreen", QColor(0, 100, 0)},
        {"dark magenta", QColor(139, 0, 139)}, {"gray50", QColor(128, 128, 128)},
        {"red", QColor(255, 0, 0)},           {"noexiste", QColor(0, 0, 0)},
        {"", QColor(0, 0, 0)},                {"gray101", QColor(0, 0, 0)},
        {"#zz", QColor(0, 0, 0)},
    };
    // The name is streamed into the failure message so a broken row can be told apart from the
    // others.
    for (const caso& c : casos) EXPECT_EQ(color_x11(c.nombre), c.esperado) << c.nombre;
}

TEST(FuentePantalla, FijaRomanaDelTamano) {
    pruebas::aplicacion();
    const QFont f = fuente_pantalla(12);
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_FALSE(f.italic());
    EXPECT_EQ(f.weight(), QFont::Normal);
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    // Fixed pitch is what keeps the listings aligned by blanks.
    EXPECT_DOUBLE_EQ(ancho_texto(12, "       q(X),"), ancho_texto(12, "2 p(X):-abcd"));
    // Multi-line text is measured as a block: three lines should be about three single-line
    // heights, within 2 pixels, and wider than "abc" because of "abcdef".
    const QSizeF una = medir_texto(f, "abc");
    const QSizeF tres = medir_texto(f, "abc\nabcdef\nx");
    EXPECT_GT(tres.width(), una.width());
    EXPECT_NEAR(tres.height(), 3 * una.height(), 2.0);
}

class CapaArbol : public ::testing::Test {
protected:
    void SetUp() override { pruebas::aplicacion(); }
    // Every node gets a 40×15 text box at (x, y) and a 20×12 label box 30 pixels up and left of
    // it; the tests use padre -1 for the root and otherwise the index of an earlier node.
    static dibujo_nodo nodo(double x, double y, int padre, QString etiqueta = {}) {
        dibujo_nodo d;
        d.texto = "n";
        d.color = Qt::darkBlue;
        d.caja_texto = QRectF(x, y, 40, 15);
        d.padre = padre;
        d.etiqueta = etiqueta;
        d.caja_etiqueta = QRectF(x - 30, y - 30, 20, 12);
        return d;
    }
};

TEST_F(CapaArbol, SoloLoVisibleYLosArcosQueCruzan) {
    capa_arbol capa;
    capa.anadir(nodo(0, 0, -1));
    capa.anadir(nodo(-5000, 60, 0, "1"));
    capa.anadir(nodo(5000, 60, 0, "2"));
    capa.anadir(nodo(5000, 120, 2, "3"));
    // Far from every text, the middle of the long arc from the root to node 2 is still found.
    EXPECT_EQ(capa.visibles(QRectF(2400, 20, 200, 30)), std::vector<int>({2}));
    // The rectangle from (4990,100) to (5090,200) covers node 3's text at (5000,120) and part of
    // the arc down to it from node 2, so both indexes are expected.
    EXPECT_EQ(capa.visibles(QRectF(4990, 100, 100, 100)), std::vector<int>({2, 3}));
    EXPECT_TRUE(capa.visibles(QRectF(-2000, 500, 100, 100)).empty());
    // The left edge -5030 comes from node 1's label box at -5000-30. The right edge 5040 comes
    // from the text boxes at x 5000 plus their width of 40.
    EXPECT_EQ(capa.boundingRect().left(), -5030);
    EXPECT_EQ(capa.boundingRect().right(), 5040);
    // (5010,125) lies inside node 3's text box (5000,120,40,15), and (4975,95) lies inside its
    // label box (4970,90,20,12).
    EXPECT_EQ(capa.nodo_en(QPointF(5010, 125)), 3);
    EXPECT_EQ(capa.etiqueta_en(QPointF(4975, 95)), 3);
    // (0,40) falls below the root's text, which ends at y 15, and above the children at y 60, so
    // no node is hit.
    EXPECT_EQ(capa.nodo_en(QPointF(0, 40)), -1);
    capa.limpiar();
    EXPECT_EQ(capa.cantidad(), 0);
    EXPECT_TRUE(capa.visibles(QRectF(-1e6, -1e6, 2e6, 2e6)).empty());
}

TEST_F(CapaArbol, PintaTextoYFlechaEnSuColor) {
    capa_arbol capa;
    capa.poner_fuente(fuente_pantalla(10));
    dibujo_nodo raiz = nodo(10, 10, -1);
    raiz.texto = "MMMM";
    raiz.color = Qt::red;
    capa.anadir(raiz);
    capa.anadir(nodo(10, 100, 0));
    // The root's red text sits at (10,10) and its child at (10,100), so the arc crosses the middle
    // of this 100×140 image.
    QImage imagen(100, 140, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    capa.paint(&pintor, nullptr, nullptr);
    pintor.end();
    int rojos = 0;
    // Strongly red pixels (red over 200, green under 80) are counted only inside the root's 40×15
    // text box, showing that its glyphs take the node's colour.
    for (int y = 10; y < 25; ++y)
        for (int x = 10; x < 50; ++x) rojos += imagen.pixelColor(x, y).red() > 200 &&
                                               imagen.pixelColor(x, y).green() < 80;
    EXPECT_GT(rojos, 10);
    // The arc runs down the middle between the two texts.
    EXPECT_LT(imagen.pixelColor(30, 60).lightness(), 128);
    // x 5 lies left of both text boxes and of the arc, so it must stay at the white fill.
    EXPECT_EQ(imagen.pixelColor(5, 60), QColor(Qt::white));
}

}  // namespace
}  // namespace quilvar
