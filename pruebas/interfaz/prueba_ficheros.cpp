/*
 * Tests the window's file dialogs: consulting (choosing a program and goal, then building), saving
 * to new or the same names, editing inline and through an external command, and the word splitting
 * used for editor commands. The Ficheros fixture writes a grandparent program and goal into a
 * scratch folder and builds the window with the real engine, capturing reports in informes. It
 * swaps the global file browser's preguntar for a lambda that logs each mode and returns
 * respuesta_navegador, and TearDown restores the previous one. Tests find dialogs by object name,
 * fill and click them through poner and pulsar, and compare file contents and inode numbers to
 * tell rewritten files from untouched ones. EditorExterno writes an editor script that logs its
 * arguments and then runs an action chosen by the test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>

#include "../carpeta_de_prueba.h"
#include "entorno.h"
#include "interfaz/consultar.h"
#include "interfaz/editor_externo.h"
#include "interfaz/guardar.h"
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

// With goal abuelo(juan, N) the engine builds 6 nodes, and with padre(juan, X) it builds 3; the
// tests below rely on both counts.
const char* const programa_abuelo =
    "padre(juan, maria).\npadre(juan, pedro).\npadre(pedro, ana).\npadre(pedro, luis).\n"
    "abuelo(X, Z) :- padre(X, Y), padre(Y, Z).\n";

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Binary mode writes \r\n and Latin-1 bytes exactly as given.
void escribir(const fs::path& p, const std::string& texto) {
    std::ofstream(p, std::ios::binary) << texto;
}

// A rename over the file gives it a new inode; an untouched file keeps its own.
ino_t inodo(const fs::path& p) {
    // Returns 0 when stat fails, for instance when the file is gone.
    struct stat s {};
    return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

// The window over real files in a scratch folder, built by the real engine; reports captured,
// and the file browser answering what the test says.
class Ficheros : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::aplicacion();
        carpeta = pruebas::carpeta_de_prueba("quilvar_ficheros");
        programa = carpeta / "programa.pl";
        objetivo = carpeta / "objetivo.pl";
        escribir(programa, programa_abuelo);
        escribir(objetivo, ":- abuelo(juan, N).\n");
        // The previous answerer is kept so TearDown can put it back, since the browser is global
        // and shared by all tests.
        navegador_previo = navegador_ficheros::global().preguntar;
        // respuesta_navegador starts empty, which the dialogs treat as a cancelled choice.
        navegador_ficheros::global().preguntar = [this](QWidget*, navegador_ficheros::modo m) {
            modos.push_back(m);
            return respuesta_navegador;
        };
    }
    void TearDown() override {
        ventana.reset();
        cerrar_dialogos();
        navegador_ficheros::global().preguntar = navegador_previo;
        fs::remove_all(carpeta);
    }

    // No build service is given, so the window builds from the real files on disk.
    void abrir() {
        opciones_ventana o;
        o.fichero_ajustes = carpeta / "sld.ini";
        o.textos = &textos;
        o.programa = programa.string();
        o.objetivo = objetivo.string();
        o.servicios.informe = [this](const std::string& m) { informes.push_back(m); };
        ventana = std::make_unique<myapp>(o);
    }

    static void poner(QWidget* d, const char* campo, const fs::path& valor) {
        ASSERT_NE(d, nullptr);
        auto* e = d->findChild<QLineEdit*>(campo);
        ASSERT_NE(e, nullptr) << campo;
        e->setText(QString::fromStdString(valor.string()));
    }
    static QString campo(QWidget* d, const char* nombre) {
        auto* e = d ? d->findChild<QLineEdit*>(nombre) : nullptr;
        return e ? e->text() : QStringLiteral("<none>");
    }

    fs::path carpeta, programa, objetivo;
    idioma textos;
    std::vector<std::string> informes;
    std::unique_ptr<myapp> ventana;
    std::optional<QString> respuesta_navegador;
    std::vector<navegador_ficheros::modo> modos;
    std::function<std::optional<QString>(QWidget*, navegador_ficheros::modo)> navegador_previo;
};

// Exploring with no answer keeps the field as it was, and an answer replaces only the explored
// field. The first explore asked in abrir mode. Cancelling leaves infoG untouched.
TEST_F(Ficheros, ConsultarExplorarCanceladoYElegido) {
    abrir();
    ventana->consultar();
    QWidget* d = dialogo("consultar");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Consultar");
    EXPECT_EQ(campo(d, "programa"), QString::fromStdString(programa.string()));
    pulsar(d, "explorar_objetivo");
    EXPECT_EQ(campo(d, "objetivo"), QString::fromStdString(objetivo.string()));
    respuesta_navegador = QStringLiteral("/elegido/otro.pl");
    pulsar(d, "explorar_programa");
    EXPECT_EQ(campo(d, "programa"), "/elegido/otro.pl");
    EXPECT_EQ(campo(d, "objetivo"), QString::fromStdString(objetivo.string()));
    ASSERT_EQ(modos.size(), 2u);
    EXPECT_EQ(modos[0], navegador_ficheros::modo::abrir);
    pulsar(d, "cancelar");
    EXPECT_EQ(dialogo("consultar"), nullptr);
    EXPECT_EQ(ventana->infoG.programa, programa.string());
}

TEST_F(Ficheros, ConsultarCompletarEIniciarConOtroPar) {
    abrir();
    const fs::path otro_programa = carpeta / "familia.pl";
    const fs::path otro_objetivo = carpeta / "padres.pl";
    escribir(otro_programa, programa_abuelo);
    escribir(otro_objetivo, ":- padre(juan, X).\n");
    ventana->consultar();
    poner(dialogo("consultar"), "programa", otro_programa);
    poner(dialogo("consultar"), "objetivo", otro_objetivo);
    // completar builds and draws the whole tree, 3 nodes for padre(juan, X). The status bar names
    // the files by file name only.
    pulsar(dialogo("consultar"), "completar");
    EXPECT_EQ(dialogo("consultar"), nullptr);
    EXPECT_TRUE(informes.empty());
    EXPECT_EQ(ventana->infoG.numero_nodos, 3);
    EXPECT_EQ(ventana->zd().nodos_dibujados(), 3);
    EXPECT_TRUE(ventana->texto_estado().startsWith("Prg: familia.pl, Obj: padres.pl,"))
        << ventana->texto_estado().toStdString();

    ventana->consultar();
    // iniciar rebuilds but shows only the first step: indice 1, with one node drawn.
    pulsar(dialogo("consultar"), "iniciar");
    EXPECT_EQ(dialogo("consultar"), nullptr);
    EXPECT_EQ(ventana->zd().indice, 1);
    EXPECT_EQ(ventana->zd().nodos_dibujados(), 1);
}

TEST_F(Ficheros, ConsultarObjetivoInexistenteDejaElDialogoYLosNombresNuevos) {
    abrir();
    const QString estado = ventana->texto_estado();
    const fs::path falta = carpeta / "no esta.pl";
    ventana->consultar();
    poner(dialogo("consultar"), "objetivo", falta);
    pulsar(dialogo("consultar"), "completar");
    ASSERT_EQ(informes.size(), 1u);
    // A missing goal gives one "not found" report with its path, and the dialog stays open. The
    // new names are already stored in infoG, while the status bar and the 6-node drawing keep the
    // old build.
    EXPECT_EQ(informes[0], "No se ha encontrado \n\n" + falta.string());
    EXPECT_NE(dialogo("consultar"), nullptr);
    EXPECT_EQ(ventana->infoG.objetivo, falta.string());
    EXPECT_EQ(ventana->texto_estado(), estado);
    EXPECT_EQ(ventana->zd().nodos_dibujados(), 6);
    pulsar(dialogo("consultar"), "cancelar");
    // The new names stay: the '-' key rebuilds with them and fails the same way.
    QKeyEvent menos(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    QApplication::sendEvent(&ventana->lienzoArbol(), &menos);
    ASSERT_EQ(informes.size(), 2u);
    EXPECT_EQ(informes[1], informes[0]);
}

TEST_F(Ficheros, GuardarANombresNuevosCopiaYSigueConLasCopias) {
    abrir();
    const fs::path copia_programa = carpeta / "copia programa.pl";
    const fs::path copia_objetivo = carpeta / "copia";  // the loader adds .pl, so does the copy
    // The original inode is recorded to prove the source program is copied, not moved or
    // rewritten.
    const ino_t original = inodo(programa);
    ventana->guardar();
    QWidget* d = dialogo("guardar");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Guardar");
    respuesta_navegador = QString::fromStdString(copia_programa.string());
    pulsar(d, "explorar_programa");
    // Exploring from the save dialog asks the browser in guardar mode.
    EXPECT_EQ(modos.at(0), navegador_ficheros::modo::guardar);
    poner(d, "objetivo", copia_objetivo);
    pulsar(d, "aceptar");
    EXPECT_TRUE(informes.empty()) << informes.front();
    EXPECT_EQ(dialogo("guardar"), nullptr);
    EXPECT_EQ(leer(copia_programa), programa_abuelo);
    // The goal copy is written with .pl added to the typed name.
    EXPECT_EQ(leer(carpeta / "copia.pl"), ":- abuelo(juan, N).\n");
    EXPECT_EQ(inodo(programa), original);
    EXPECT_EQ(leer(programa), programa_abuelo);
    EXPECT_EQ(ventana->infoG.programa, copia_programa.string());
    // After saving, the window works from the copies. The status bar shows the goal name as typed,
    // without .pl.
    EXPECT_TRUE(ventana->texto_estado().startsWith("Prg: copia programa.pl, Obj: copia,"))
        << ventana->texto_estado().toStdString();
}

TEST_F(Ficheros, GuardarConLosMismosNombresReescribeCadaFichero) {
    abrir();
    // Saving to the same names keeps each file's current disk content, including this goal changed
    // after the build. The rebuild then uses it and gets 3 nodes.
    escribir(objetivo, ":- padre(juan, X).\n");  // changed on disk since the last build
    ventana->guardar();
    pulsar(dialogo("guardar"), "aceptar");
    EXPECT_EQ(dialogo("guardar"), nullptr);
    EXPECT_EQ(leer(programa), programa_abuelo);
    EXPECT_EQ(leer(objetivo), ":- padre(juan, X).\n");
    EXPECT_EQ(ventana->infoG.numero_nodos, 3);
}

TEST_F(Ficheros, GuardarFallidoDejaElDialogoYLosNombres) {
    abrir();
    struct caso {
        const char* nombre;
        std::function<void()> preparar;
        std::string programa_destino, objetivo_destino;
        std::string mensaje;
        bool copia_programa_hecha;
    };
    const fs::path dir = carpeta / "una carpeta.pl";
    fs::create_directories(dir);
    // The cases are a target that is a folder, a target under missing folders (message not
    // compared), and a goal source removed before saving. Only in the last case does the program
    // copy get made, so the goal must be read after the program is copied.
    const std::vector<caso> casos = {
        {"destino es carpeta", [] {}, dir.string(), (carpeta / "o2.pl").string(),
         "Se ha producido un error\n" + dir.string() + " is a directory\nInténtelo de nuevo",
         false},
        {"carpeta inexistente", [] {}, (carpeta / "no/hay/p.pl").string(),
         (carpeta / "o2.pl").string(), "", false},
        {"fuente ilegible", [this] { fs::remove(objetivo); }, (carpeta / "p2.pl").string(),
         (carpeta / "o2.pl").string(), "No se ha encontrado \n\n" + objetivo.string(), true},
    };
    for (const caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        informes.clear();
        c.preparar();
        ventana->guardar();
        poner(dialogo("guardar"), "programa", c.programa_destino);
        poner(dialogo("guardar"), "objetivo", c.objetivo_destino);
        pulsar(dialogo("guardar"), "aceptar");
        ASSERT_EQ(informes.size(), 1u);
        // An empty expected message means only the report count is checked.
        if (!c.mensaje.empty()) EXPECT_EQ(informes[0], c.mensaje);
        // After any failure the dialog stays open, infoG keeps the old names, and the goal target
        // is never created.
        EXPECT_NE(dialogo("guardar"), nullptr);
        EXPECT_EQ(ventana->infoG.programa, programa.string());
        EXPECT_EQ(ventana->infoG.objetivo, objetivo.string());
        EXPECT_EQ(fs::exists(c.programa_destino) && !fs::is_directory(c.programa_destino),
                  c.copia_programa_hecha);
        EXPECT_FALSE(fs::exists(c.objetivo_destino));
        // Closes the dialog so the next case opens a fresh one.
        cerrar_dialogos();
    }
    // No temporary file was left beside any target.
    for (const auto& e : fs::directory_iterator(carpeta)) {
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    }
}

TEST_F(Ficheros, EdicionSinCambiosNoEscribeYReconstruye) {
    abrir();
    // Inodes are recorded to show that nothing is rewritten when the texts are unchanged.
    const ino_t p = inodo(programa), o = inodo(objetivo);
    // iniciar resets the view to the first step, yet completar still redraws the whole 6-node
    // tree.
    ventana->zd().iniciar();
    ventana->editar();
    QWidget* d = dialogo("edicion");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Edición");
    auto* editor_programa = d->findChild<QPlainTextEdit*>("editor_programa");
    auto* editor_objetivo = d->findChild<QPlainTextEdit*>("editor_objetivo");
    ASSERT_TRUE(editor_programa && editor_objetivo);
    EXPECT_EQ(editor_programa->toPlainText().toStdString(), programa_abuelo);
    // The editors carry size properties: 12 lines for the program, and 3 lines by 45 columns for
    // the goal.
    EXPECT_EQ(editor_programa->property("lineas").toInt(), 12);
    EXPECT_EQ(editor_objetivo->property("lineas").toInt(), 3);
    EXPECT_EQ(editor_objetivo->property("columnas").toInt(), 45);
    pulsar(d, "completar");
    EXPECT_EQ(dialogo("edicion"), nullptr);
    EXPECT_EQ(inodo(programa), p);
    EXPECT_EQ(inodo(objetivo), o);
    EXPECT_EQ(ventana->zd().nodos_dibujados(), 6);  // rebuilt and the whole tree redrawn
}

TEST_F(Ficheros, EdicionSoloElObjetivoCambiadoSeEscribe) {
    // Latin-1 with Windows line ends: what is written back keeps both.
    escribir(objetivo, "% \xe1rbol\r\n:- abuelo(juan, N).\r\n");
    abrir();
    const ino_t p = inodo(programa);
    ventana->editar();
    auto* editor_objetivo = dialogo("edicion")->findChild<QPlainTextEdit*>("editor_objetivo");
    ASSERT_NE(editor_objetivo, nullptr);
    // The editor shows the Latin-1 text decoded, with plain \n line ends.
    EXPECT_EQ(editor_objetivo->toPlainText(), QStringLiteral("% árbol\n:- abuelo(juan, N).\n"));
    // Typed over, as a user would: setting the text anew would clear the modified flag.
    editor_objetivo->selectAll();
    editor_objetivo->insertPlainText(QStringLiteral("% árbol\n:- padre(juan, X).\n"));
    pulsar(dialogo("edicion"), "completar");
    EXPECT_EQ(dialogo("edicion"), nullptr);
    EXPECT_EQ(inodo(programa), p);
    // The changed goal is written back as Latin-1 with \r\n, and the program's inode shows it was
    // left alone. The rebuild from padre(juan, X) gives 3 nodes.
    EXPECT_EQ(leer(objetivo), "% \xe1rbol\r\n:- padre(juan, X).\r\n");
    EXPECT_EQ(ventana->infoG.numero_nodos, 3);
}

TEST_F(Ficheros, EdicionCanceladaYFicheroQueFalta) {
    abrir();
    ventana->editar();
    // Broken text followed by cancel must leave the file as it was.
    dialogo("edicion")->findChild<QPlainTextEdit*>("editor_programa")->insertPlainText("roto(");
    pulsar(dialogo("edicion"), "cancelar");
    EXPECT_EQ(leer(programa), programa_abuelo);

    // With the program missing, editar reports "not found" and opens no dialog.
    fs::remove(programa);
    ventana->editar();
    EXPECT_EQ(dialogo("edicion"), nullptr);
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(informes[0], "No se ha encontrado \n\n" + programa.string());

    // With the guard off, editar opens nothing even though the file is back.
    ventana->activacion(false);
    escribir(programa, programa_abuelo);
    ventana->editar();
    EXPECT_EQ(dialogo("edicion"), nullptr);
}

TEST_F(Ficheros, EdicionConUnaEscrituraFallidaSigueAbierta) {
    abrir();
    ventana->editar();
    auto* editor = dialogo("edicion")->findChild<QPlainTextEdit*>("editor_programa");
    editor->insertPlainText("p.\n");
    // The program's name now names a folder: it cannot be replaced by a file.
    fs::remove(programa);
    fs::create_directories(programa);
    pulsar(dialogo("edicion"), "completar");
    ASSERT_EQ(informes.size(), 1u);
    // A write that fails because the target is a folder gives one report, keeps the dialog open
    // and leaves the folder in place.
    EXPECT_NE(informes[0].find("is a directory"), std::string::npos) << informes[0];
    EXPECT_NE(dialogo("edicion"), nullptr);
    EXPECT_TRUE(fs::is_directory(programa));
}

// Words split on runs of blanks. Single quotes keep everything literally, including a backslash,
// while inside double quotes a backslash escapes a quote. Outside quotes a backslash is kept, so
// the Windows path stays whole. Quoted parts join adjacent text into one word, and '' gives an
// empty word. An unclosed quote yields nullopt, and empty input yields an empty list.
TEST(PartirPalabras, Casos) {
    using V = std::vector<std::string>;
    const std::vector<std::pair<std::string, std::optional<V>>> casos = {
        {"vi", V{"vi"}},
        {"  emacs   -nw  ", V{"emacs", "-nw"}},
        {"'/opt/mi editor/ed' --a \"b c\"", V{"/opt/mi editor/ed", "--a", "b c"}},
        {"ed '' x", V{"ed", "", "x"}},
        {"ed \"di\\\"jo\" 'no\\'", V{"ed", "di\"jo", "no\\"}},
        {"C:\\Windows\\notepad.exe", V{"C:\\Windows\\notepad.exe"}},
        {"a'b c'd", V{"ab cd"}},
        {"ed 'sin cerrar", std::nullopt},
        {"", V{}},
    };
    for (const auto& [orden, esperado] : casos)
        EXPECT_EQ(partir_palabras(orden), esperado) << orden;
}

// The external editor is a script that logs its arguments one per line and then does what the
// test asks.
class EditorExterno : public Ficheros {
protected:
    // The script writes each argument on its own line to the log, then runs the action. Both the
    // folder and the script name contain spaces, so commands must quote the path.
    void editor(const std::string& accion) {
        const fs::path dir = carpeta / "mis editores";
        fs::create_directories(dir);
        guion = dir / "editor de prueba.sh";
        registro = carpeta / "argumentos.txt";
        escribir(guion, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                            registro.string() + "'\n" + accion + "\n");
        fs::permissions(guion, fs::perms::owner_all);
    }
    fs::path guion, registro;
};

TEST_F(EditorExterno, NombreConBlancosYComillasLlegaEntero) {
    // The goal's name contains blanks, both kinds of quote, a command substitution that would
    // create a file named pwned, and a semicolon. It must reach the editor as one argument, with
    // no file created in the folder or the working directory.
    const fs::path raro = carpeta / "obj \"con\" 'comillas' $(touch pwned); y.pl";
    escribir(raro, ":- abuelo(juan, N).\n");
    objetivo = raro;
    abrir();
    ASSERT_EQ(ventana->infoG.numero_nodos, 6);
    // "$2" is the goal file, because "$1" is the --esperar argument from the editor command.
    editor("printf ':- padre(juan, X).\\n' > \"$2\"");
    ventana->infoG.mi_editor = "'" + guion.string() + "' --esperar";
    ventana->zd().iniciar();
    ventana->editar_objetivo();
    EXPECT_TRUE(informes.empty()) << informes.front();
    EXPECT_EQ(leer(registro), "--esperar\n" + raro.string() + "\n");
    EXPECT_FALSE(fs::exists(carpeta / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    // The rebuild from the edited goal gives 3 nodes.
    EXPECT_EQ(ventana->infoG.numero_nodos, 3);
    // Repainted up to the current step, not the whole tree.
    EXPECT_EQ(ventana->zd().nodos_dibujados(), 1);
}

TEST_F(EditorExterno, FalloDelEditorSinReconstruir) {
    abrir();
    const std::string mensaje = "Se ha producido un error\neditor failed\nInténtelo de nuevo";
    struct caso {
        const char* nombre;
        std::string orden;
    };
    // The action writes a goal into "$1" and exits with status 1. In the first case "$1" is the
    // program, which is rewritten on disk, yet the node count must stay 6 because a failed edit
    // triggers no rebuild.
    editor("printf ':- padre(juan, X).\\n' > \"$1\"; exit 1");
    for (const caso& c :
         {caso{"estado 1", "'" + guion.string() + "'"},
          caso{"orden inexistente", (carpeta / "no-hay-editor").string()},
          caso{"comilla sin cerrar", "'" + guion.string()}, caso{"orden vacia", "  "}}) {
        SCOPED_TRACE(c.nombre);
        informes.clear();
        ventana->infoG.mi_editor = c.orden;
        ventana->editar_programa();
        ASSERT_EQ(informes.size(), 1u);
        EXPECT_EQ(informes[0], mensaje);
        EXPECT_EQ(ventana->infoG.numero_nodos, 6);
    }
}

}  // namespace
}  // namespace quilvar
