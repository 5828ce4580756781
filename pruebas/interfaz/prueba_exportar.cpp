/*
 * Tests exporting and printing the drawn tree: the PostScript text itself, its rendering by
 * Ghostscript against the canvas, formats chosen by extension, failures that leave targets alone,
 * the export dialog, default export names, and the splitting of a print area into pieces mapped
 * onto pages. The Exportar fixture builds a window whose build service always returns the bundled
 * abuelo tree and whose report service appends each message to informes, so tests read both files
 * and reports. Each test works in a scratch folder that TearDown deletes after destroying the
 * window and closing dialogs. Imprimir replaces the print command with a shell script that logs
 * its arguments and copies the file. A command-line test runs only when QUILVAR_EJECUTABLE is
 * defined.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <regex>
#include <sstream>

#include "../carpeta_de_prueba.h"
#include "arbol_de_prueba.h"
#include "entorno.h"
#include "interfaz/exportar_eps.h"
#include "interfaz/exportar_imagen.h"
#include "interfaz/impresion.h"
#include "interfaz/lienzo.h"
#include "interfaz/menu_basico.h"
#include "modelo/idioma.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. If the file cannot be opened, nothing is streamed and the
// result is an empty string.
std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The bundled example drawn by a window, with a scratch folder.
class Exportar : public ::testing::Test {
protected:
    // The QApplication must exist before any widget is built; aplicacion() creates it once for the
    // whole test binary.
    void SetUp() override {
        pruebas::aplicacion();
        carpeta = pruebas::carpeta_de_prueba("quilvar_exportar");
    }
    // The window is destroyed first, then stray dialogs are closed and deferred deletions flushed.
    // This ensures no widget from this test survives into the next before the folder is removed.
    void TearDown() override {
        ventana.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w)) w->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove_all(carpeta);
    }
    // The print command is fixed when the window is constructed. The build service ignores its
    // arguments and returns the same six-node tree every time, so every test draws identical
    // content.
    void abrir(const std::string& orden_impresion = "lpr") {
        opciones_ventana o;
        o.fichero_ajustes = carpeta / "sld.ini";
        o.textos = &textos;
        o.orden_impresion = orden_impresion;
        o.servicios.construccion = [](const std::string&, const std::string&,
                                      const opciones_construccion&) {
            return pruebas::arbol_abuelo();
        };
        // Reports are captured instead of shown, so tests can count them and read their text.
        o.servicios.informe = [this](const std::string& m) { informes.push_back(m); };
        ventana = std::make_unique<myapp>(o);
    }
    QGraphicsScene& escena() { return ventana->lienzoArbol().escena(); }

    fs::path carpeta;
    idioma textos;
    std::vector<std::string> informes;
    std::unique_ptr<myapp> ventana;
};

TEST_F(Exportar, PostscriptApaisadoConCajaQueLoContieneTodo) {
    abrir();
    // The drawing's extent; the expected EPS box sizes and coordinate limits below are derived
    // from it.
    const QRectF zona = limites_lienzo(escena());
    const std::string eps = postscript_lienzo(escena());
    // rfind from position 0 can only match at the very start, so this checks that the header is
    // the first line.
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    ASSERT_GE(eps.size(), 9u);
    EXPECT_EQ(eps.substr(eps.size() - 9), "showpage\n");
    // Apaisado: the sheet is as wide as the drawing is high.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(eps, m, std::regex("%%BoundingBox: 0 0 (\\d+) (\\d+)\n")));
    const int ancho_hoja = std::stoi(m[1]), alto_hoja = std::stoi(m[2]);
    // In landscape the sides swap. The box width is the drawing's height rounded up plus 2, one
    // point of margin on each side: a drawing 300.4 high gives a width of 303.
    EXPECT_EQ(ancho_hoja, static_cast<int>(std::ceil(zona.height())) + 2);
    EXPECT_EQ(alto_hoja, static_cast<int>(std::ceil(zona.width())) + 2);
    // This matrix swaps x and y and shifts by the one-point margin, laying the drawing across the
    // swapped box.
    EXPECT_NE(eps.find("[0 1 1 0 1 1] concat"), std::string::npos);
    // Every point drawn lies inside the drawing (device coordinates before the quarter turn).
    const std::regex punto("(-?[0-9.]+) (-?[0-9.]+) (moveto|lineto)");
    int puntos = 0;
    for (auto it = std::sregex_iterator(eps.begin(), eps.end(), punto);
         it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        // Points are in the drawing's own space before the swap. So x may run up to the drawing
        // width (alto_hoja - 2) and y up to its height (ancho_hoja - 2).
        EXPECT_TRUE(x >= 0 && x <= alto_hoja - 2 && y >= 0 && y <= ancho_hoja - 2) << it->str();
        ++puntos;
    }
    // Requiring more than 50 points keeps an almost empty drawing from passing the bounds check
    // above.
    EXPECT_GT(puntos, 50);
    // Texts in their colours, accents in ISO Latin-1, parentheses escaped.
    EXPECT_NE(eps.find("/Encoding ISOLatin1Encoding def"), std::string::npos);
    // The accented letter in the success label must appear as a three-digit octal escape, and the
    // parentheses in clause texts with a backslash.
    EXPECT_NE(eps.find("(5. \\351xito) show"), std::string::npos);
    EXPECT_NE(eps.find("(1 padre\\(ana,eva\\).) show"), std::string::npos);
    // Checks that the last colour set before the text is the given one. The last " setrgbcolor"
    // before the text must start exactly where color followed by " setrgbcolor" ends its colour
    // part. For example, with "1 0 0" (5 characters) found at position q, the bare " setrgbcolor"
    // must sit at q + 5.
    const auto antes = [&](const std::string& color, const std::string& texto) {
        const auto t = eps.find(texto);
        if (t == std::string::npos) return false;
        return eps.rfind(" setrgbcolor", t) == eps.rfind(color + " setrgbcolor", t) + color.size();
    };
    EXPECT_TRUE(antes("1 0 0", "(3\\) padre\\(eva,N\\)) show"));  // a failure in red
    EXPECT_TRUE(antes("0 0.39 0", "(5. \\351xito) show"));          // a success in dark green
    // The legend's disc, filled green and outlined black.
    EXPECT_NE(eps.find("E\ngsave 0 1 0 setrgbcolor\nfill\ngrestore\n0 0 0 setrgbcolor\nstroke"),
              std::string::npos);
}

TEST_F(Exportar, PostscriptDeUnTextoFueraDeLatin1) {
    // A bare scene with a single text item, outside any window, so the blue brush alone decides
    // the colour written.
    QGraphicsScene escena;
    escena.addSimpleText(QStringLiteral("ñ(€)\\"))->setBrush(Qt::blue);
    // Upright sheet. The expected matrix begins [1 0 0 -1 1, which flips y and shifts x by the
    // one-point margin.
    const std::string eps = postscript_lienzo(escena, {.apaisado = false});
    EXPECT_NE(eps.find("0 0 1 setrgbcolor"), std::string::npos);
    // The first letter is in Latin-1 and keeps an octal escape. The euro sign has no Latin-1 code
    // and becomes '?'. The parentheses and the backslash are each escaped with a backslash.
    EXPECT_NE(eps.find("(\\361\\(?\\)\\\\) show"), std::string::npos) << eps;
    EXPECT_NE(eps.find("[1 0 0 -1 1 "), std::string::npos);
}

// Ghostscript draws our PostScript as the canvas shows it: the same ink in the same places, the
// same colours, once the sheet is turned back.
TEST_F(Exportar, GhostscriptLoDibujaComoElLienzo) {
    // The test skips itself when no gs executable is found on the path.
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) GTEST_SKIP() << "no Ghostscript";
    abrir();
    const fs::path eps = carpeta / "arbol.eps";
    ASSERT_TRUE(ventana->exportar2(eps.string()));
    const fs::path png = carpeta / "gs.png";
    QProcess proceso;
    // -dEPSCrop crops to the bounding box and -r72 gives one pixel per point, so the PNG matches
    // the box size in points. Anti-aliasing is on for both text and graphics so edges resemble the
    // Qt rendering.
    proceso.start(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r72",
                       "-sDEVICE=png16m", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4",
                       QString::fromStdString("-sOutputFile=" + png.string()),
                       QString::fromStdString(eps.string())});
    ASSERT_TRUE(proceso.waitForFinished(60000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    QImage dibujado_gs(QString::fromStdString(png.string()));
    ASSERT_FALSE(dibujado_gs.isNull());
    // Rotating by 90 degrees turns the landscape sheet back to the canvas orientation. The format
    // conversion matches dibujado_qt, so pixel reads agree.
    dibujado_gs =
        dibujado_gs.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_RGB32);
    // If QUILVAR_COPIA_GS is set, the rotated Ghostscript image is saved to that path for
    // inspection.
    if (const char* copia = std::getenv("QUILVAR_COPIA_GS")) dibujado_gs.save(copia);

    const QRectF zona = limites_lienzo(escena());
    QImage dibujado_qt(dibujado_gs.size(), QImage::Format_RGB32);
    dibujado_qt.fill(Qt::white);
    {
        QPainter p(&dibujado_qt);
        p.setRenderHint(QPainter::Antialiasing);
        // One point of margin on each side of the EPS's box.
        escena().render(&p, QRectF(1, 1, zona.width(), zona.height()), zona);
    }
    // One pixel of slack covers the rounding of the box up to whole points.
    ASSERT_NEAR(dibujado_gs.width(), zona.width() + 2, 1);
    ASSERT_NEAR(dibujado_gs.height(), zona.height() + 2, 1);

    // Cells of 8 by 8 pixels: does the cell hold ink, red ink, green ink?
    constexpr int lado = 8;
    // Sorts a pixel into one class: 0 for near-white, 2 for reddish, 3 for greenish, 1 for any
    // other ink. The loose thresholds absorb anti-aliased edge colours.
    const auto clase = [](QRgb c) {
        const int r = qRed(c), g = qGreen(c), b = qBlue(c);
        if (r > 200 && g > 200 && b > 200) return 0;
        if (r > 150 && g < 100 && b < 100) return 2;
        if (g > 100 && r < 100 && b < 100) return 3;
        return 1;
    };
    // Each cell's mark is a bit set of the classes found in it: a cell with both black and red
    // pixels gets 1<<1 | 1<<2 = 6. Partial cells at the right and bottom edges are dropped by the
    // integer division.
    const auto celdas = [&](const QImage& im) {
        std::vector<int> marcas;
        for (int cy = 0; cy < im.height() / lado; ++cy) {
            for (int cx = 0; cx < im.width() / lado; ++cx) {
                int m = 0;
                for (int y = cy * lado; y < (cy + 1) * lado; ++y) {
                    for (int x = cx * lado; x < (cx + 1) * lado; ++x)
                        m |= 1 << clase(im.pixel(x, y));
                }
                marcas.push_back(m);
            }
        }
        return marcas;
    };
    const auto a = celdas(dibujado_gs), b = celdas(dibujado_qt);
    ASSERT_EQ(a.size(), b.size());
    // Agreement for a bit is the number of cells where both images have it, divided by the cells
    // where either has it; 90 shared out of 100 marked gives 0.9. If neither image has the bit
    // anywhere, agreement is 1.0.
    const auto acuerdo = [&](int bit) {
        int ambos = 0, alguno = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool x = a[i] & bit, y = b[i] & bit;
            ambos += x && y;
            alguno += x || y;
        }
        return alguno ? double(ambos) / alguno : 1.0;
    };
    // 0b1110 covers classes 1, 2 and 3, so white is ignored and any ink counts.
    EXPECT_GT(acuerdo(0b1110), 0.85);  // any ink
    EXPECT_GT(acuerdo(0b0100), 0.7);   // red
    EXPECT_GT(acuerdo(0b1000), 0.7);   // green
}

// The format follows the extension regardless of case, as b.SVG shows. Each file is recognised by
// its leading bytes.
TEST_F(Exportar, FormatosPorExtensionYFallosSinDejarNada) {
    abrir();
    const std::vector<std::pair<std::string, std::string>> formatos = {
        {"a.eps", "%!PS-Adobe-3.0 EPSF-3.0"},
        {"b.SVG", "<?xml"},
        {"c.png", "\x89PNG"},
        {"d.pdf", "%PDF-"}};
    for (const auto& [nombre, cabecera] : formatos) {
        const fs::path p = carpeta / nombre;
        ASSERT_TRUE(ventana->exportar2(p.string())) << nombre;
        EXPECT_EQ(leer(p).rfind(cabecera, 0), 0u) << nombre;
    }
    const QImage png(QString::fromStdString((carpeta / "c.png").string()));
    const QRectF zona = limites_lienzo(escena());
    // The PNG is exactly the drawing's extent rounded up, with none of the two-point margin that
    // the EPS box has.
    EXPECT_EQ(png.width(), static_cast<int>(std::ceil(zona.width())));
    EXPECT_EQ(png.height(), static_cast<int>(std::ceil(zona.height())));

    // An existing target survives a failed export whole.
    const fs::path previo = carpeta / "previo.txt";
    // An existing plain file, used to prove that a failed export does not touch it.
    std::ofstream(previo) << "intacto";
    fs::create_directories(carpeta / "carpeta.eps");
    // The failure cases are an unknown extension (.txt), a folder named like an EPS file, a
    // missing parent folder, and no extension. Each must fail with exactly one error report.
    for (const fs::path& malo :
         {previo, carpeta / "carpeta.eps", carpeta / "no" / "hay.eps", carpeta / "sin_extension"}) {
        SCOPED_TRACE(malo.string());
        informes.clear();
        EXPECT_FALSE(ventana->exportar2(malo.string()));
        ASSERT_EQ(informes.size(), 1u);
        EXPECT_EQ(informes[0].rfind("Se ha producido un error\n", 0), 0u) << informes[0];
    }
    EXPECT_EQ(leer(previo), "intacto");
    EXPECT_TRUE(fs::is_directory(carpeta / "carpeta.eps"));
}

// A second rectangle far out makes the extent about 60010 by 5010. The PNG export must throw and
// leave no file behind, while SVG accepts the same scene.
TEST_F(Exportar, PngDemasiadoGrandeSeRechazaSinReservarlo) {
    QGraphicsScene escena;
    escena.addRect(0, 0, 10, 10);
    escena.addRect(60000, 5000, 10, 10);
    const fs::path p = carpeta / "enorme.png";
    EXPECT_THROW(exportar_lienzo(escena, p.string()), std::runtime_error);
    EXPECT_FALSE(fs::exists(p));
    // The vector formats take it.
    exportar_lienzo(escena, (carpeta / "enorme.svg").string());
    EXPECT_TRUE(fs::exists(carpeta / "enorme.svg"));
}

// The dialog's file field defaults to the program path with .pl replaced by .eps, and the space in
// the name is kept.
TEST_F(Exportar, DialogoDeExportacion) {
    abrir();
    ventana->infoG.programa = (carpeta / "mi programa.pl").string();
    ventana->exportar();
    // Looks for the visible top-level widget named "exportar"; if several match, the last one
    // wins.
    QWidget* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "exportar" && w->isVisible()) d = w;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Guardar en postscript");
    auto* nombre = d->findChild<QLineEdit*>("nombre_del_fichero");
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->text().toStdString(), (carpeta / "mi programa.eps").string());
    // A target that cannot be written keeps the dialog open; a good one closes it.
    nombre->setText(QString::fromStdString((carpeta / "no" / "x.eps").string()));
    d->findChild<QAbstractButton*>("aceptar")->click();
    EXPECT_TRUE(d->isVisible());
    nombre->setText(QString::fromStdString((carpeta / "x.eps").string()));
    d->findChild<QAbstractButton*>("aceptar")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(fs::exists(carpeta / "x.eps"));
}

// A final .pl extension in either case becomes .eps, and a name with no extension gains .eps. Only
// the last extension is replaced ("a.tar.pl"), and dots in folder names are ignored.
TEST(NombreExportacion, Casos) {
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"ejemplos/programa.pl", "ejemplos/programa.eps"},
        {"programa", "programa.eps"},
        {"dir.v2/programa", "dir.v2/programa.eps"},
        {"a.tar.pl", "a.tar.eps"},
        {"/abs/x.PL", "/abs/x.eps"},
    };
    for (const auto& [programa, esperado] : casos)
        EXPECT_EQ(nombre_exportacion(programa), esperado);
}

// The area is split into 2 columns and 3 rows, each piece 600/2 by 900/3 = 300 by 300. Pieces are
// listed row by row from the top-left corner. Zero columns or zero rows gives no pieces.
TEST(Impresion, PiezasEnOrdenDeFilas) {
    const auto piezas = piezas_impresion(QRectF(10, 20, 600, 900), 2, 3);
    const std::vector<pieza_impresion> esperadas = {{10, 20, 300, 300},  {310, 20, 300, 300},
                                                    {10, 320, 300, 300}, {310, 320, 300, 300},
                                                    {10, 620, 300, 300}, {310, 620, 300, 300}};
    EXPECT_EQ(piezas, esperadas);
    EXPECT_TRUE(piezas_impresion(QRectF(0, 0, 100, 100), 0, 1).empty());
    EXPECT_TRUE(piezas_impresion(QRectF(0, 0, 100, 100), 1, 0).empty());
}

// A letter sheet at 600 dots per inch, the screen at 96: 6.5 by 9 usable inches.
TEST(Impresion, CorrespondenciaDeCadaPieza) {
    // A sheet of 5100 by 6600 dots at 600 per inch is 8.5 by 11 inches; with 6.5 by 9 usable
    // inches, there is a one-inch margin all round.
    medidas_impresion m;
    m.ppp_pantalla_x = m.ppp_pantalla_y = 96;
    m.ppp_impresora_x = m.ppp_impresora_y = 600;
    m.ancho_hoja = 5100;
    m.alto_hoja = 6600;
    struct caso {
        const char* nombre;
        pieza_impresion pieza;
        correspondencia_pagina esperada;
    };
    // In "cabe", 480 screen pixels at 96 per inch make 5 inches, which is 3000 dots. Centring on
    // the 5100-dot sheet puts it at (5100 - 3000) / 2 = 1050, below the 600-dot top margin, at
    // scale 600. "reducida" needs 13 inches across, so the scale halves to 300 and the piece
    // starts at the margins. An empty piece centres at 2550.
    const std::vector<caso> casos = {
        // 5 by 3 inches: screen size, centred across below the top margin.
        {"cabe", {40, 50, 480, 288}, {40, 50, 96, 96, 1050, 600, 600, 600, true}},
        // 13 by 4.5 inches: halved to fit the width.
        {"reducida", {0, 0, 1248, 432}, {0, 0, 96, 96, 600, 600, 300, 300, false}},
        // 6.5 by 18 inches: halved to fit the height.
        {"alta", {0, 0, 624, 1728}, {0, 0, 96, 96, 600, 600, 300, 300, false}},
        // Exactly the usable width: the test is strict, so shrink-to-fit with F = 1.
        {"ancho justo", {7, 8, 624, 96}, {7, 8, 96, 96, 600, 600, 600, 600, false}},
        // A sixth of 600 by 900: 3.125 inches square, centred at 1612.5 dots, rounded.
        {"sexta parte", {310, 620, 300, 300}, {310, 620, 96, 96, 1613, 600, 600, 600, true}},
        {"vacia", {0, 0, 0, 0}, {0, 0, 96, 96, 2550, 600, 600, 600, true}},
    };
    for (const caso& c : casos) EXPECT_EQ(imprimir4(c.pieza, m), c.esperada) << c.nombre;
}

// `lpr` stands in as a script that keeps a copy of what it was given.
class Imprimir : public Exportar {
protected:
    // Writes a shell script that records "$#" and "$1" in args, copies "$1" to copia.ps and then
    // runs final. The script's own name contains a space, so callers quote its path in the
    // command.
    fs::path orden(const std::string& final) {
        const fs::path guion = carpeta / "mi lpr.sh";
        std::ofstream(guion) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '"
                             << (carpeta / "args").string() << "'\ncp \"$1\" '"
                             << (carpeta / "copia.ps").string() << "'\n"
                             << final << "\n";
        // Gives the owner read, write and execute, so the script can be run as a command.
        fs::permissions(guion, fs::perms::owner_all);
        return guion;
    }
};

TEST_F(Imprimir, PostscriptAUnFicheroTemporalQueSeBorra) {
    // The script path is wrapped in single quotes because of the space in "mi lpr.sh", so the
    // command arrives as a single word.
    abrir("'" + orden("exit 0").string() + "'");
    ventana->imprimir();
    EXPECT_TRUE(informes.empty()) << informes.front();
    std::istringstream args(leer(carpeta / "args"));
    std::string cuantos, temporal;
    std::getline(args, cuantos);
    std::getline(args, temporal);
    // Exactly one argument is expected, the temporary PostScript file. It must be gone after
    // printing, while the script's copy of it equals the canvas PostScript.
    EXPECT_EQ(cuantos, "1");
    EXPECT_FALSE(temporal.empty());
    EXPECT_FALSE(fs::exists(temporal));
    EXPECT_EQ(leer(carpeta / "copia.ps"), postscript_lienzo(escena()));
}

TEST_F(Imprimir, FallosSeInforman) {
    struct caso {
        const char* nombre;
        std::string orden;
        std::string detalle;
    };
    // The cases are a command that exits with status 3 after writing to stderr, a command that
    // does not exist, and an empty command. Each must produce one error report containing its
    // detail.
    const std::vector<caso> casos = {
        {"estado 3", "'" + orden("echo sin impresora >&2; exit 3").string() + "'",
         "ended with status 3: sin impresora"},
        {"sin orden", (carpeta / "no-hay-lpr").string(), "no-hay-lpr"},
        {"orden vacia", "", "no print command"},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The window is rebuilt for each case, because abrir fixes the print command at
        // construction.
        ventana.reset();
        informes.clear();
        // Removing the args log first stops a stale log from an earlier case being read. The
        // temporary file check then runs only when the script actually ran.
        fs::remove(carpeta / "args");
        abrir(c.orden);
        ventana->imprimir();
        ASSERT_EQ(informes.size(), 1u);
        EXPECT_EQ(informes[0].rfind("Se ha producido un error\n", 0), 0u) << informes[0];
        EXPECT_NE(informes[0].find(c.detalle), std::string::npos) << informes[0];
        if (fs::exists(carpeta / "args")) {
            std::istringstream args(leer(carpeta / "args"));
            std::string cuantos, temporal;
            std::getline(args, cuantos);
            std::getline(args, temporal);
            EXPECT_FALSE(fs::exists(temporal));
        }
    }
    // Nothing while the guard is off.
    informes.clear();
    // With the guard off, imprimir neither prints nor reports.
    ventana->activacion(false);
    ventana->imprimir();
    EXPECT_TRUE(informes.empty());
}

#ifdef QUILVAR_EJECUTABLE
// The four picture formats from the command line, with no display.
TEST(ExportarOrdenes, CuatroFormatosSinPantalla) {
    // The process id in the folder name keeps concurrent runs from sharing a folder.
    const fs::path carpeta = fs::temp_directory_path() / ("quilvar_exportar_ordenes_" + std::to_string(getpid()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    const std::string raiz = QUILVAR_RAIZ;
    for (const auto& [nombre, cabecera] :
         std::vector<std::pair<std::string, std::string>>{{"t.eps", "%!PS-Adobe-3.0 EPSF-3.0"},
                                                          {"t.svg", "<?xml"},
                                                          {"t.png", "\x89PNG"},
                                                          {"t.pdf", "%PDF-"}}) {
        QProcess proceso;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Removing all display variables makes the executable run with no display; the export must
        // still succeed.
        entorno.remove("DISPLAY");
        entorno.remove("WAYLAND_DISPLAY");
        entorno.remove("QT_QPA_PLATFORM");
        proceso.setProcessEnvironment(entorno);
        // Running from QUILVAR_RAIZ lets the relative example paths resolve.
        proceso.setWorkingDirectory(QString::fromStdString(raiz));
        proceso.start(
            QStringLiteral(QUILVAR_EJECUTABLE),
            {"--program", "ejemplos/programa.pl", "--goal", "ejemplos/objetivo.pl", "--search",
             "abajo", "--export", QString::fromStdString((carpeta / nombre).string())});
        ASSERT_TRUE(proceso.waitForFinished(60000)) << nombre;
        EXPECT_EQ(proceso.exitCode(), 0) << nombre << proceso.readAllStandardError().toStdString();
        EXPECT_EQ(leer(carpeta / nombre).rfind(cabecera, 0), 0u) << nombre;
    }
    // The same drawing the window makes: the nodes' texts are there, the rule's legend too.
    const std::string eps = leer(carpeta / "t.eps");
    // This text comes from the real example files built by the engine, not from the bundled test
    // tree.
    EXPECT_NE(eps.find("(1\\) abuelo\\(ana,N\\)) show"), std::string::npos);
    QProcess fallido;
    fallido.setWorkingDirectory(QString::fromStdString(raiz));
    fallido.start(
        QStringLiteral(QUILVAR_EJECUTABLE),
        {"--program", "ejemplos/programa.pl", "--goal", "ejemplos/objetivo.pl", "--export",
         QString::fromStdString((carpeta / "no" / "hay" / "t.eps").string())});
    ASSERT_TRUE(fallido.waitForFinished(60000));
    // An output path under missing folders must make the process exit with status 1 and print the
    // error text on stderr.
    EXPECT_EQ(fallido.exitCode(), 1);
    EXPECT_NE(fallido.readAllStandardError().indexOf("Se ha producido un error"), -1);
    // Bottom-up search: the failure comes last.
    EXPECT_NE(eps.find("(6\\) padre\\(eva,N\\)) show"), std::string::npos);
    fs::remove_all(carpeta);
}
#endif

}  // namespace
}  // namespace quilvar
