/*
 * Drives the main window myapp end to end through a fixture that swaps the tree builder and the
 * report sink for lambdas. Through them the tests count builds, record the requested depth, make a
 * build throw or run slowly with progress callbacks, and collect reports. Keys are sent straight
 * to the tree canvas, and the drawing zone is read back: current index, nodes drawn, the frame
 * box, the highlighted program line and the arc labels. Settings come from a sld.ini written into
 * a scratch folder before abrir(), because the window is built from them. Dialogs are found by
 * object name through test helpers and closed by pressing named buttons.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <chrono>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../carpeta_de_prueba.h"
#include "arbol_de_prueba.h"
#include "entorno.h"
#include "interfaz/capa_arbol.h"
#include "interfaz/kit_qt.h"
#include "interfaz/lienzo.h"
#include "interfaz/menu_basico.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/idioma.h"

namespace quilvar {

using pruebas::cerrar_dialogos;
using pruebas::dialogo;
using pruebas::pulsar;
namespace {

namespace fs = std::filesystem;

// A window over a hand-made tree, with a scratch folder for its sld.ini and reports captured.
class Ventana : public ::testing::Test {
protected:
    // The application must exist before the folder and tree are prepared; the tree is rebuilt
    // fresh for each test so edits made by one test never reach another.
    void SetUp() override {
        pruebas::aplicacion();
        carpeta = pruebas::carpeta_de_prueba("quilvar_ventana");
        arbol = pruebas::arbol_abuelo();
    }
    // The window is destroyed first, then any dialogs left open are closed, and only then is the
    // scratch folder with its sld.ini removed.
    void TearDown() override {
        ventana.reset();
        cerrar_dialogos();
        fs::remove_all(carpeta);
    }

    // Each call replaces the whole file; the temporary stream closes at the end of the statement,
    // so the text is on disk before abrir() reads it.
    void ajustes(const std::string& texto) { std::ofstream(carpeta / "sld.ini") << texto; }

    opciones_ventana opciones() {
        opciones_ventana o;
        o.fichero_ajustes = carpeta / "sld.ini";
        o.textos = &textos;
        o.programa = "ejemplos/programa.pl";
        o.objetivo = "ejemplos/objetivo.pl";
        // Each call is counted and its depth recorded before the failure check, so a failing build
        // still counts. When lento is set, the stub sleeps in 400 steps of 5 ms and calls progreso
        // at each step; a false return throws error_cancelado, which is how a cancel reaches the
        // build. Every success returns the same arbol.
        o.servicios.construccion = [this](const std::string&, const std::string&,
                                          const opciones_construccion& op) {
            ++construcciones;
            ultima_profundidad = op.profundidad;
            if (fallar) throw std::runtime_error("fallo_de_prueba");
            if (lento) {
                for (std::size_t i = 0; i < 400; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    if (op.progreso && !op.progreso(i)) throw error_cancelado();
                }
            }
            return arbol;
        };
        // Every report text is kept in order, so tests can check how many were issued and what
        // they say.
        o.servicios.informe = [this](const std::string& m) { informes.push_back(m); };
        return o;
    }
    // Building myapp runs the first tree build, so settings errors and a failing first build
    // surface here as error_arranque.
    void abrir() { ventana = std::make_unique<myapp>(opciones()); }

    // QApplication::sendEvent delivers the key synchronously to the tree canvas, so its effects
    // can be checked as soon as this returns.
    void tecla(int codigo, const QString& texto = {}, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, codigo, mod, texto);
        QApplication::sendEvent(&ventana->lienzoArbol(), &e);
    }
    // Letter keys go with key code 0 and only their text, so these bindings have to be matched on
    // the text.
    void letra(char c) { tecla(0, QString(QChar::fromLatin1(c))); }


    zona_dibujo& zd() { return ventana->zd(); }

    fs::path carpeta;
    idioma textos;
    arbol_visual arbol;
    // Counts builds across the whole test, including the one made at start-up.
    int construcciones = 0;
    // Depth passed to the most recent build, whether it succeeded or failed.
    int ultima_profundidad = 0;
    // Tests set this in mid-run to make later builds throw.
    bool fallar = false;
    bool lento = false;
    std::vector<std::string> informes;
    std::unique_ptr<myapp> ventana;
};

// Status line after the start-up build with default settings; tests compare against it to show
// that a key or a failed build left the status unchanged.
const QString estado_inicial =
    "Prg: programa.pl, Obj: objetivo.pl, Est: Completo, Nodos: 6, Prof: 3, R.Sel: Izqda-Drcha, "
    "R.Búsq: Arriba-abajo";

// With no sld.ini, start-up makes one build at depth 10 with font 10 and cycle detection off. All
// 6 nodes are drawn with the frame hidden (pen 0), and nothing is reported.
TEST_F(Ventana, ArranqueSinAjustesDibujaTodoElArbol) {
    abrir();
    EXPECT_EQ(ventana->windowTitle(), "Quilvar 3.2 (Consola)");
    EXPECT_TRUE(ventana->activacion());
    EXPECT_EQ(construcciones, 1);
    EXPECT_EQ(ultima_profundidad, 10);
    EXPECT_EQ(ventana->infoV.fuente, 10);
    EXPECT_EQ(ventana->infoC.deteccion_ciclos, "no");
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
    EXPECT_EQ(zd().indice, 6);
    EXPECT_EQ(zd().nodos_dibujados(), 6);
    EXPECT_EQ(zd().caja().pen, 0);
    EXPECT_TRUE(informes.empty());
    const QStringList menus = [&] {
        QStringList l;
        for (QAction* a : ventana->menuBar()->actions()) l << a->text();
        return l;
    }();
    EXPECT_EQ(menus, QStringList({"Archivo", "Editar", "Ejecutar", "Configuración", "Ayuda"}));
    // The root's text lies 50 pixels right of the widest program line, past the listing.
    const dibujo_nodo& raiz = zd().capa().dibujo(0);
    EXPECT_EQ(raiz.texto, "1) abuelo(ana,N)");
    // infoG.desplazamiento holds exactly that x, the centre of the root's text.
    EXPECT_DOUBLE_EQ(raiz.caja_texto.center().x(), ventana->infoG.desplazamiento);
    // A success node carries its bindings on a second line under its number and result.
    EXPECT_EQ(zd().capa().dibujo(4).texto, "5. éxito\n{N/rosa}");
    // Both scroll bars reach every node.
    EXPECT_TRUE(ventana->lienzoArbol().sceneRect().contains(zd().capa().boundingRect()));
}

TEST_F(Ventana, AjustesDelFicheroIni) {
    // The unknown desconocido(x) entry is ignored, while edInterno(grande) sets both the current
    // and the restore font to 12.
    ajustes("edInterno(grande).\nciclo(si).\nnodoColor(navy).\ndesconocido(x).\n");
    abrir();
    EXPECT_EQ(ventana->infoV.fuente, 12);
    EXPECT_EQ(ventana->infoV.fuente_restauracion, 12);
    EXPECT_EQ(ventana->infoC.deteccion_ciclos, "si");
    EXPECT_EQ(ventana->infoCol.nodo, "navy");
    EXPECT_EQ(zd().capa().dibujo(0).color, QColor(0, 0, 128));
    // Home restores the font chosen at start-up and turns cycle detection off.
    letra('k');
    tecla(Qt::Key_Home);
    EXPECT_EQ(ventana->infoV.fuente, 12);
    EXPECT_EQ(ventana->infoC.deteccion_ciclos, "no");
}

TEST_F(Ventana, AjusteMalFormadoImpideArrancar) {
    // The three entries are missing arguments, two arguments and an unclosed one. The counter is
    // reset because it carries over between iterations, and 0 proves startup failed before any
    // build.
    for (const char* malo : {"idioma.\n", "idioma(es, en).\n", "idioma(es\n"}) {
        ajustes(malo);
        construcciones = 0;
        EXPECT_THROW(abrir(), error_arranque) << malo;
        EXPECT_EQ(construcciones, 0) << malo;
    }
}

// The failing first build is reported exactly once and then ends start-up with error_arranque.
TEST_F(Ventana, PrimeraConstruccionFallidaImpideArrancar) {
    fallar = true;
    EXPECT_THROW(abrir(), error_arranque);
    EXPECT_EQ(informes.size(), 1u);
}

TEST_F(Ventana, SinCarpetaDeIdiomaUnAvisoYTextosEnEspanol) {
    std::vector<std::string> avisos;
    opciones_idioma o;
    o.fichero_ajustes = carpeta / "sld.ini";
    o.carpeta = carpeta / "no_hay_lenguaje";
    o.informe = [&](const std::string& m) { avisos.push_back(m); };
    // textos must be replaced before abrir(), since opciones() hands the window a pointer to this
    // member.
    textos = idioma(o);
    abrir();
    // The missing folder gives exactly one warning, and menus and status fall back to the Spanish
    // texts.
    EXPECT_EQ(avisos.size(), 1u);
    EXPECT_EQ(ventana->menuBar()->actions().front()->text(), "Archivo");
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
}

TEST_F(Ventana, IdiomaDelFicheroIniCambiaMenusYEstado) {
    ajustes("idioma(en).\n");
    opciones_idioma o;
    o.fichero_ajustes = carpeta / "sld.ini";
    // QUILVAR_RAIZ points at the source tree, whose lenguaje folder holds the real translation
    // files.
    o.carpeta = fs::path(QUILVAR_RAIZ) / "lenguaje";
    textos = idioma(o);
    abrir();
    EXPECT_EQ(ventana->menuBar()->actions().front()->text(), "File");
    EXPECT_TRUE(ventana->texto_estado().startsWith("Prg: programa.pl, Goal: objetivo.pl"));
}

// The stepping table: each row is one key and the state it leaves.
TEST_F(Ventana, TablaDePasos) {
    abrir();
    struct fila {
        char tecla;
        int indice;
        int dibujados;
        int pen;
        const char* color_caja;
        int iluminado;
    };
    // Columns: key sent, expected index, nodes drawn, frame pen, frame colour and highlighted
    // program line (0 for none). Rows depend on each other, because each one starts from the state
    // the previous row left.
    const fila filas[] = {
        {'s', 1, 1, 2, "blue", 0},    // from the last node, back to the root alone
        {'s', 2, 2, 2, "blue", 5},    // the clause that made node 2 lights up
        {'x', 5, 5, 2, "green", 3},   // runs past the failure to the first success
        {'x', 6, 6, 2, "green", 4},   // the last node is a success: the box stays
        {'x', 5, 5, 2, "green", 3},   // starts again at the root, once
        {'i', 1, 1, 0, "green", 0},   // root only, box hidden
        {'\r', 6, 6, 0, "green", 0},  // the whole tree
    };
    for (const fila& f : filas) {
        // Return goes as a key code; every other row sends its letter as text.
        if (f.tecla == '\r') {
            tecla(Qt::Key_Return);
        } else {
            letra(f.tecla);
        }
        SCOPED_TRACE(std::string("key ") + f.tecla + " to node " + std::to_string(f.indice));
        EXPECT_EQ(zd().indice, f.indice);
        EXPECT_EQ(zd().nodos_dibujados(), f.dibujados);
        EXPECT_EQ(zd().caja().pen, f.pen);
        EXPECT_EQ(zd().caja().color, f.color_caja);
        EXPECT_EQ(zd().iluminado, f.iluminado);
        // A program line is coloured only while the frame is visible, and then it takes the
        // frame's colour.
        if (f.iluminado != 0 && f.pen != 0) {
            EXPECT_EQ(zd().color_linea(f.iluminado), color_x11(f.color_caja));
        }
        for (int c = 1; c <= 5; ++c) {
            if (c != zd().iluminado) EXPECT_EQ(zd().color_linea(c), QColor(Qt::black)) << c;
        }
    }
    // The box frames the last node drawn and reaches 5 pixels below its text.
    letra('s');
    const QRectF texto = zd().capa().dibujo(0).caja_texto;
    EXPECT_EQ(zd().caja().zona, texto.adjusted(0, 0, 0, 5));
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
}

TEST_F(Ventana, HastaExitoSinExitoPorDelante) {
    // Turning the last node into a failure leaves node 5 as the only success.
    arbol.nodos.back().resultado = resultado_nodo::fallo;
    arbol.nodos.back().resolvente = {"padre(luis,N)"};
    abrir();
    letra('s');  // root
    letra('x');  // 5 is a success
    EXPECT_EQ(zd().indice, 5);
    letra('x');  // nothing after it: whole rest drawn, box hidden, no highlight
    EXPECT_EQ(zd().indice, 6);
    EXPECT_EQ(zd().caja().pen, 0);
    EXPECT_EQ(zd().iluminado, 0);
    EXPECT_EQ(zd().color_linea(4), QColor(Qt::black));
}

TEST_F(Ventana, PuntosDeRupturaConDobleClic) {
    abrir();
    const QPointF linea2 = zd().linea(2)->sceneBoundingRect().center();
    zd().doble_clic(linea2);
    EXPECT_TRUE(ventana->recProg.elemento(2)->activado);
    EXPECT_TRUE(zd().circulo_relleno(2));
    tecla(Qt::Key_Tab);  // from the last node: starts at the root, stops at node 4 (clause 2)
    EXPECT_EQ(zd().indice, 4);
    EXPECT_EQ(zd().caja().pen, 2);
    EXPECT_EQ(zd().caja().color, "red");
    EXPECT_EQ(zd().color_linea(2), QColor(Qt::red));
    tecla(Qt::Key_Tab);  // no breakpoint further on: the box goes, the line is black again
    EXPECT_EQ(zd().indice, 6);
    EXPECT_EQ(zd().caja().pen, 0);
    EXPECT_EQ(zd().color_linea(4), QColor(Qt::black));
    // The breakpoint survives redraws, and a second double click clears it.
    letra('z');
    EXPECT_TRUE(zd().circulo_relleno(2));
    zd().doble_clic(zd().linea(2)->sceneBoundingRect().center());
    EXPECT_FALSE(zd().circulo_relleno(2));
    EXPECT_FALSE(ventana->recProg.elemento(2)->activado);
    // A rebuild makes new records: every breakpoint is gone.
    zd().doble_clic(zd().linea(3)->sceneBoundingRect().center());
    letra('+');
    EXPECT_FALSE(zd().circulo_relleno(3));
}

TEST_F(Ventana, EtiquetasDeArcos) {
    abrir();
    // Nodes are numbered from 1 here while dibujo() is indexed from 0.
    const auto etiqueta = [&](int n) { return zd().capa().dibujo(n - 1).etiqueta; };
    EXPECT_EQ(etiqueta(1), "");
    EXPECT_EQ(etiqueta(3), "1 - {Y1/eva}");
    // 'z' cycles the arc labels: clause and substitution, then substitution alone ("umg"), then
    // clause number alone, then back to both.
    letra('z');
    EXPECT_EQ(ventana->infoV.etiqueta_arcos, "umg");
    EXPECT_EQ(etiqueta(3), "{Y1/eva}");
    letra('z');
    EXPECT_EQ(etiqueta(3), "1");
    letra('z');
    EXPECT_EQ(etiqueta(3), "1 - {Y1/eva}");
    EXPECT_EQ(zd().capa().dibujo(2).color_etiqueta, color_x11("darkGoldenrod"));

    // sustitucion() is called directly: a cut node gives "#! " plus its cut number, and an
    // ordinary node whose parent goal is "!" gives "! " plus the number.
    informacion_arbol r;
    r.tipo_nodo = "corte";
    r.corte = 7;
    r.clausula = 2;
    EXPECT_EQ(zd().sustitucion(r), "#! 7");
    r.tipo_nodo = "nodo";
    r.objetivo_padre = "!";
    EXPECT_EQ(zd().sustitucion(r), "! 7");
    // Clause 0 with an empty substitution leaves just the separator in the full mode and nothing
    // in "umg" mode.
    r.objetivo_padre = "X is 1";
    r.clausula = 0;
    r.sustitucion = "{}";
    EXPECT_EQ(zd().sustitucion(r), " - ");
    ventana->infoV.etiqueta_arcos = "umg";
    EXPECT_EQ(zd().sustitucion(r), "");
}

TEST_F(Ventana, TeclasDeVisualizacionNoTocanElEstado) {
    abrir();
    struct caso {
        int codigo;
        char letra;
        Qt::KeyboardModifiers mod;
        // A pointer to an int member of informacion_visualizacion lets one loop check a different
        // field in each row.
        int informacion_visualizacion::*campo;
        int esperado;
    };
    using V = informacion_visualizacion;
    // Rows are cumulative from start-up values factor 18, vertical jump 12, font 10 and both
    // offsets 0. Arrows change factor and jump, the same arrows with Shift move the offsets, and
    // 'k' and 'j' change the font.
    const caso casos[] = {
        {Qt::Key_Right, 0, Qt::NoModifier, &V::factor_horizontal, 19},
        {Qt::Key_Left, 0, Qt::NoModifier, &V::factor_horizontal, 18},
        {Qt::Key_Right, 0, Qt::ShiftModifier, &V::desplazamiento_horizontal, 1},
        {Qt::Key_Down, 0, Qt::NoModifier, &V::salto_vertical, 13},
        {Qt::Key_Up, 0, Qt::NoModifier, &V::salto_vertical, 12},
        {Qt::Key_Down, 0, Qt::ShiftModifier, &V::desplazamiento_vertical, 1},
        {Qt::Key_Up, 0, Qt::ShiftModifier, &V::desplazamiento_vertical, 0},
        {0, 'k', Qt::NoModifier, &V::fuente, 11},
        {0, 'j', Qt::NoModifier, &V::fuente, 10},
    };
    for (const caso& c : casos) {
        if (c.letra) {
            letra(c.letra);
        } else {
            tecla(c.codigo, {}, c.mod);
        }
        EXPECT_EQ(ventana->infoV.*c.campo, c.esperado) << c.codigo << c.letra;
    }
    EXPECT_EQ(ventana->infoV.factor_horizontal, 18);
    EXPECT_EQ(ventana->infoV.desplazamiento_horizontal, 1);
    // Spacing moves the drawing: one more unit of vertical jump puts node 2 five pixels lower.
    const double y2 = zd().capa().dibujo(1).caja_texto.top();
    tecla(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(zd().capa().dibujo(1).caja_texto.top(), y2 + 5);
    // 'a' switches to showing only the selected goal, which node 2 then marks between dashes.
    letra('a');
    EXPECT_EQ(ventana->infoV.objetivo_mostrado, "seleccionado");
    EXPECT_EQ(zd().capa().dibujo(1).texto, "2) -padre(ana,Y1)-");
    letra('o');
    EXPECT_EQ(ventana->infoV.alineacion_objetivos, "no");
    // None of these keys rebuilt the tree or moved the stepping position.
    EXPECT_EQ(zd().indice, 6);
    EXPECT_EQ(zd().nodos_dibujados(), 6);
    EXPECT_EQ(construcciones, 1);
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
}

TEST_F(Ventana, TeclasDeConstruccionReconstruyenYRefrescanElEstado) {
    abrir();
    struct caso {
        char letra;
        // A pointer to a string member of informacion_construccion lets each row check its own
        // rule field.
        std::string informacion_construccion::*campo;
        const char* esperado;
        const char* en_estado;
    };
    using C = informacion_construccion;
    // 'r', 't' and 'e' set the selection rule, 'f', 'g' and 'd' the search rule, and 'q' toggles
    // cycle detection. Since 'q' does not appear in the status, its rows check the empty string.
    const caso casos[] = {
        {'r', &C::regla_seleccion, "derecha", "R.Sel: Drcha-Izqda"},
        {'t', &C::regla_seleccion, "indeterminada", "R.Sel: Indeterminada"},
        {'e', &C::regla_seleccion, "izquierda", "R.Sel: Izqda-Drcha"},
        {'f', &C::regla_busqueda, "abajo", "R.Búsq: Abajo-arriba"},
        {'g', &C::regla_busqueda, "indeterminada", "R.Búsq: Indeterminada"},
        {'d', &C::regla_busqueda, "arriba", "R.Búsq: Arriba-abajo"},
        {'q', &C::deteccion_ciclos, "si", ""},
        {'q', &C::deteccion_ciclos, "no", ""},
    };
    // Starts at 1 to count the build made at start-up; each row must add exactly one more.
    int esperadas = 1;
    for (const caso& c : casos) {
        letra(c.letra);
        EXPECT_EQ(ventana->infoC.*c.campo, c.esperado) << c.letra;
        EXPECT_EQ(construcciones, ++esperadas) << c.letra;
        EXPECT_TRUE(ventana->texto_estado().contains(QString::fromUtf8(c.en_estado))) << c.letra;
    }
    // Capitals are not bound.
    letra('R');
    letra('S');
    EXPECT_EQ(construcciones, esperadas);
    EXPECT_EQ(ventana->infoC.regla_seleccion, "izquierda");
    // At the bound, '-' still rebuilds.
    ventana->infoC.nivel = 1;
    letra('-');
    EXPECT_EQ(ventana->infoC.nivel, 1);
    EXPECT_EQ(construcciones, ++esperadas);
    letra('+');
    EXPECT_EQ(ultima_profundidad, 2);
}

TEST_F(Ventana, ConstruccionFallidaDejaElDibujoAnterior) {
    abrir();
    letra('s');
    letra('s');
    fallar = true;
    letra('+');
    // The level is raised to 11 even though the build fails, while the 6-node tree and stepping
    // position 2 stay, so 's' carries on to node 3.
    EXPECT_EQ(ventana->infoC.nivel, 11);
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_NE(informes[0].find("fallo_de_prueba"), std::string::npos);
    EXPECT_EQ(ventana->recArbol.longitud(), 6u);
    EXPECT_EQ(zd().indice, 2);
    EXPECT_EQ(zd().nodos_dibujados(), 2);
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
    letra('s');
    EXPECT_EQ(zd().indice, 3);
}

TEST_F(Ventana, CancelarUnaConstruccionLargaNoAvisa) {
    abrir();
    lento = true;
    bool visto = false;
    // The timer polls every 20 ms for the dialog named "progreso" and cancels it as soon as it
    // appears.
    QTimer temporizador;
    temporizador.setInterval(20);
    QObject::connect(&temporizador, &QTimer::timeout, [&] {
        if (auto* p = dialogo<QProgressDialog>("progreso")) {
            visto = true;
            p->cancel();
        }
    });
    temporizador.start();
    letra('+');
    // The cancel gives no report, and the status, the full drawing and the closed dialog are all
    // as before.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(informes.empty());
    EXPECT_EQ(ventana->texto_estado(), estado_inicial);
    EXPECT_EQ(zd().nodos_dibujados(), 6);
    EXPECT_EQ(dialogo<QProgressDialog>("progreso"), nullptr);
}

TEST_F(Ventana, DialogoDeVisualizacionGuarda) {
    abrir();
    letra('s');
    letra('s');
    ventana->visualizacion();
    QWidget* d = dialogo("visualizacion");
    ASSERT_NE(d, nullptr);
    // Controls are found by object name, and "aceptar" stores every value and redraws while
    // keeping the stepping at node 2.
    d->findChild<QSlider*>("factor_horizontal")->setValue(40);
    d->findChild<QSlider*>("fuente")->setValue(14);
    d->findChild<QRadioButton*>("numclausula")->setChecked(true);
    d->findChild<QRadioButton*>("no")->setChecked(true);
    pulsar(d, "aceptar");
    EXPECT_EQ(ventana->infoV.factor_horizontal, 40);
    EXPECT_EQ(ventana->infoV.fuente, 14);
    EXPECT_EQ(ventana->infoV.etiqueta_arcos, "numclausula");
    EXPECT_EQ(ventana->infoV.alineacion_objetivos, "no");
    EXPECT_EQ(ventana->infoV.objetivo_mostrado, "completo");
    EXPECT_EQ(zd().indice, 2);
    EXPECT_EQ(zd().nodos_dibujados(), 2);
    EXPECT_EQ(dialogo("visualizacion"), nullptr);

    ventana->visualizacion();
    d = dialogo("visualizacion");
    d->findChild<QSlider*>("salto_vertical")->setValue(90);
    // "cancelar" throws the slider change away, so the vertical jump keeps its start-up value 12.
    pulsar(d, "cancelar");
    EXPECT_EQ(ventana->infoV.salto_vertical, 12);
}

TEST_F(Ventana, DialogoDeConstruccion) {
    abrir();
    // An unknown cycle-detection value shows in the dialog as the "no" button.
    ventana->infoC.deteccion_ciclos = "quizas";
    ventana->construccion();
    QWidget* d = dialogo("construccion");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChild<QRadioButton*>("no")->isChecked());
    d->findChild<QSlider*>("nivel")->setValue(3);
    d->findChild<QRadioButton*>("derecha")->setChecked(true);
    // "iniciar" builds with the dialog's values and restarts the stepping at the root.
    pulsar(d, "iniciar");
    EXPECT_EQ(ventana->infoC.nivel, 3);
    EXPECT_EQ(ventana->infoC.deteccion_ciclos, "no");
    EXPECT_EQ(ventana->infoC.regla_seleccion, "derecha");
    EXPECT_EQ(ultima_profundidad, 3);
    EXPECT_EQ(zd().indice, 1);
    EXPECT_TRUE(ventana->texto_estado().contains("Drcha-Izqda"));
    EXPECT_EQ(dialogo("construccion"), nullptr);

    // A failed build keeps the dialog open with the values stored.
    ventana->construccion();
    d = dialogo("construccion");
    fallar = true;
    d->findChild<QRadioButton*>("si")->setChecked(true);
    // The failing "completar" stores the choice but leaves the dialog open and the drawing at node
    // 1; the test then closes it by hand.
    pulsar(d, "completar");
    EXPECT_EQ(ventana->infoC.deteccion_ciclos, "si");
    EXPECT_NE(dialogo("construccion"), nullptr);
    EXPECT_EQ(zd().indice, 1);
    pulsar(dialogo("construccion"), "cancelar");
}

TEST_F(Ventana, DetallesYDialogosDeAyuda) {
    abrir();
    letra('*');
    QWidget* d = dialogo("detalles");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Detalles (*)");
    EXPECT_EQ(d->findChild<QLineEdit*>("programa")->text(), "ejemplos/programa.pl");
    EXPECT_EQ(d->findChild<QLineEdit*>("numero_nodos")->text(), "6");
    EXPECT_EQ(d->findChild<QLineEdit*>("deteccion_de_ciclos")->text(), "No");
    // The details dialog shows the settings in text fields, and the state field cannot be edited.
    EXPECT_TRUE(d->findChild<QLineEdit*>("estado")->isReadOnly());
    pulsar(d, "aceptar");
    EXPECT_EQ(dialogo("detalles"), nullptr);
    ventana->acerca_de();
    ASSERT_NE(dialogo("acerca_de"), nullptr);
    pulsar(dialogo("acerca_de"), "aceptar");
    ventana->ayuda_teclas();
    ASSERT_NE(dialogo("ayuda_teclas"), nullptr);
    pulsar(dialogo("ayuda_teclas"), "aceptar");
    // Guarded commands do nothing before start-up ends.
    ventana->activacion(false);
    letra('*');
    letra('s');
    EXPECT_EQ(dialogo("detalles"), nullptr);
    EXPECT_EQ(zd().indice, 6);
}

TEST_F(Ventana, DobleClicEnNodoYEnEtiqueta) {
    abrir();
    // A double click on node 2's text opens the goal dialog titled "Objetivo".
    zd().doble_clic(zd().capa().dibujo(1).caja_texto.center());
    QWidget* d = dialogo("mostrar_objetivo");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Objetivo");
    pulsar(d, "aceptar");
    // The root's label does not exist and the trace opens only for clause steps.
    zd().doble_clic(zd().capa().dibujo(2).caja_etiqueta.center());
    QWidget* t = dialogo("pasos_de_resolucion");
    ASSERT_NE(t, nullptr);
    auto* vista = t->findChild<QPlainTextEdit*>("traza");
    EXPECT_TRUE(vista->isReadOnly());
    // The trace view carries its size as properties of 65 columns by 20 lines, and the cursor is
    // left at the start of the text.
    EXPECT_EQ(vista->property("columnas").toInt(), 65);
    EXPECT_EQ(vista->property("lineas").toInt(), 20);
    EXPECT_EQ(vista->textCursor().position(), 0);
    EXPECT_FALSE(vista->toPlainText().isEmpty());
    EXPECT_EQ(t->findChild<QPushButton*>("aceptar")->text(), "Aceptar");
    pulsar(t, "aceptar");
}

}  // namespace
}  // namespace quilvar

namespace quilvar {
namespace {

// Pictures of the window for the README and for looking at: only when QUILVAR_CAPTURAS names
// a folder.
TEST_F(Ventana, Capturas) {
    const char* destino = std::getenv("QUILVAR_CAPTURAS");
    // The test is skipped unless the variable names a destination folder.
    if (!destino) GTEST_SKIP() << "QUILVAR_CAPTURAS not set";
    const fs::path salida = destino;
    fs::create_directories(salida);
    abrir();
    ventana->resize(1200, 700);
    ventana->show();
    // Pending events are processed so layout and painting finish before each grab.
    QApplication::processEvents();
    EXPECT_TRUE(ventana->grab().save(QString::fromStdString((salida / "arbol.png").string())));
    zd().doble_clic(zd().linea(3)->sceneBoundingRect().center());
    tecla(Qt::Key_Tab);
    letra('s');
    QApplication::processEvents();
    EXPECT_TRUE(ventana->grab().save(QString::fromStdString((salida / "pasos.png").string())));
    zd().doble_clic(zd().capa().dibujo(1).caja_etiqueta.center());
    QWidget* t = dialogo("pasos_de_resolucion");
    ASSERT_NE(t, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(t->grab().save(QString::fromStdString((salida / "traza.png").string())));
    pulsar(t, "aceptar");
    // The two settings dialogs, as they open over the window.
    for (const auto& [abrir_dialogo, nombre] :
         std::initializer_list<std::pair<void (myapp::*)(), const char*>>{
             {&myapp::visualizacion, "visualizacion"}, {&myapp::construccion, "construccion"}}) {
        (ventana.get()->*abrir_dialogo)();
        QWidget* d = dialogo(nombre);
        ASSERT_NE(d, nullptr) << nombre;
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(QString::fromStdString((salida / (std::string(nombre) + ".png")).string())));
        pulsar(d, "cancelar");
    }
}

}  // namespace
}  // namespace quilvar
