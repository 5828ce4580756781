/*
 * The main window. Its constructor reads the settings file, makes the canvas and the drawing zone,
 * gives the execution engine default services bound to the window, fills the menus and status bar,
 * and runs the first build. The records and settings members are shared by reference with the zone
 * and the engine, so menus and keys change a setting and then either build again through
 * m_ejec->construir or only redraw through m_zd->hasta_indice. m_activacion stays false until the
 * first build has been drawn, and most actions do nothing before then.
 */
#include "interfaz/menu_basico.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <filesystem>

#include "interfaz/consultar.h"
#include "interfaz/dialogos.h"
#include "interfaz/edicion.h"
#include "interfaz/editor_externo.h"
#include "interfaz/exportar_eps.h"
#include "interfaz/exportar_imagen.h"
#include "interfaz/guardar.h"
#include "interfaz/impresion.h"
#include "logica/hbvs.h"
#include "interfaz/kit_qt.h"
#include "interfaz/lienzo.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/ajustes.h"
#include "modelo/idioma.h"

#ifndef QUILVAR_DIRECTOR
// Shown in the about box through ac_director; "-" when the build defines no value.
#define QUILVAR_DIRECTOR "-"
#endif
#ifndef QUILVAR_ALUMNO
#define QUILVAR_ALUMNO "-"
#endif

namespace quilvar {

namespace {

// The status bar shows only the last path component of the program and goal files.
std::string nombre_base(const std::string& ruta) {
    return std::filesystem::path(ruta).filename().string();
}

}  // namespace

myapp::myapp(opciones_ventana opciones) : m_opciones(std::move(opciones)) {
    // 1
    setWindowTitle(QString::fromLatin1(titulo));
    // 2 to 5: the records and settings are members, made with their defaults.
    infoG.programa = m_opciones.programa;
    infoG.objetivo = m_opciones.objetivo;
    // 6
    try {
        // Settings errors are turned into error_arranque, so the caller handles one kind of
        // start-up failure.
        aplicar_ajustes(leer_ajustes(m_opciones.fichero_ajustes), infoG, infoC, infoCol);
    } catch (const error_ajustes& e) {
        throw error_arranque(e.what());
    }
    // 7
    infoV.elegir_fuente(infoG.editor_interno);
    // 8, 9
    m_lienzo = new lienzo(this);
    m_lienzo->setObjectName("lienzoArbol");
    // The zone keeps references to the canvas and to these members, so they must outlive it.
    m_zd = std::make_unique<zona_dibujo>(*m_lienzo, recArbol, recProg, infoV, infoC, infoG, infoCol,
                                         m_opciones.textos);
    // 10
    servicios_ejecucion servicios = m_opciones.servicios;
    // Each service the options leave empty gets a default bound to this window. The message box
    // gets this window as its parent only once the window is visible; before that it opens without
    // a parent.
    if (!servicios.informe) {
        servicios.informe = [this](const std::string& mensaje) {
            QMessageBox::information(isVisible() ? this : nullptr, QString::fromLatin1(titulo),
                                     a_qstring(mensaje));
        };
    }
    if (!servicios.medida) {
        servicios.medida = [](const std::string& texto, int tamano) { return ancho_texto(tamano, texto); };
    }
    if (!servicios.cursor) servicios.cursor = [this](bool ocupado) { cursor(ocupado); };
    // The progress service answers whether the build may go on; see progreso.
    if (!servicios.progreso) servicios.progreso = [this](std::size_t n) { return progreso(n); };
    if (!servicios.textos) servicios.textos = m_opciones.textos;
    m_ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg,
                                         std::move(servicios));
    // 11, 12
    m_activacion = false;
    // Every key reaching the canvas, Tab included, goes to atajo_teclado.
    m_lienzo->al_pulsar_tecla = [this](QKeyEvent* e) { atajo_teclado(e); };
    // 13: the first text looked up makes the message table.
    rellenar_barra_menu();
    // 14
    setCentralWidget(m_lienzo);
    m_estado = new QLabel(this);
    m_estado->setObjectName("estado");
    m_estado->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(m_estado, 1);
    statusBar()->setSizeGripEnabled(false);
    m_lienzo->setFocus();
    // 15 to 18
    if (!m_ejec->construir()) throw error_arranque("");
    m_zd->programa_return();
    estado();
    // From here on the guarded menu entries and keys take effect.
    m_activacion = true;
}

// m_lienzo is a Qt child that the QWidget destructor deletes only after this body has run, so
// resetting the zone here puts it before the scene.
myapp::~myapp() {
    // The drawing zone's graphics live in the canvas's scene; it goes first.
    m_zd.reset();
}

// Falls back to the global message table when the options carry none.
const idioma& myapp::textos() const { return m_opciones.textos ? *m_opciones.textos : idioma::global(); }

QString myapp::texto(const char* clave) const { return a_qstring(textos().texto(clave)); }

// Going busy records when the build started, which progreso uses to delay its dialog. Going idle
// pops every stacked override cursor, not just one, and deletes the progress dialog so the next
// build starts without one.
void myapp::cursor(bool ocupado) {
    if (ocupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_inicio_construccion = QDateTime::currentMSecsSinceEpoch();
        m_ultimo_refresco = 0;
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        delete m_progreso;
        m_progreso = nullptr;
    }
}

// Within espera_progreso_ms of the build's start it returns true and shows nothing. After that it
// refreshes at most once every 100 ms, showing a busy indicator (range 0 to 0) with the node
// count. It returns false once the user has pressed Cancel.
bool myapp::progreso(std::size_t nodos) {
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    if (ahora - m_inicio_construccion < m_opciones.espera_progreso_ms) return true;
    // Events are let through only every few tenths: a build reports far more often.
    if (m_progreso && ahora - m_ultimo_refresco < 100) return !m_progreso->wasCanceled();
    m_ultimo_refresco = ahora;
    if (!m_progreso) {
        m_progreso = new QProgressDialog(this);
        m_progreso->setObjectName("progreso");
        m_progreso->setWindowTitle(QString::fromLatin1(titulo));
        m_progreso->setCancelButtonText(texto("cancelar"));
        m_progreso->setRange(0, 0);
        m_progreso->setWindowModality(Qt::ApplicationModal);
        m_progreso->setMinimumDuration(0);
        m_progreso->show();
    }
    m_progreso->setLabelText(texto("numero_nodos") + QStringLiteral(": ") + QString::number(nodos));
    // Lets the Cancel click and repaints through while the build holds the event loop.
    QApplication::processEvents();
    return m_progreso && !m_progreso->wasCanceled();
}

void myapp::rellenar_barra_menu() {
    QMenuBar* barra = menuBar();
    // item connects a new menu entry to a handler. guardado wraps a handler so that it does
    // nothing before activation; it is used only for the Ejecutar entries, and several other
    // handlers test m_activacion themselves.
    const auto item = [this](QMenu* menu, const QString& texto_item, auto accion) {
        QAction* a = menu->addAction(texto_item);
        connect(a, &QAction::triggered, this, accion);
        return a;
    };
    const auto guardado = [this](auto paso) {
        return [this, paso] {
            if (m_activacion) paso();
        };
    };
    QMenu* archivo = barra->addMenu(texto("archivo_menu"));
    archivo->setObjectName("archivo_menu");
    item(archivo, texto("consultar_menu"), [this] { consultar(); });
    item(archivo, texto("guardar_menu"), [this] { guardar(); });
    item(archivo, texto("detalles_menu"), [this] { detalles(); });
    item(archivo, texto("imprimir_menu"), [this] { imprimir(); });
    item(archivo, texto("exportar_menu"), [this] { exportar(); });
    item(archivo, texto("salir_menu"), [this] { close(); });

    QMenu* editar = barra->addMenu(texto("editar_menu"));
    editar->setObjectName("editar_menu");
    // This entry's label is a fixed literal, not taken from the message table.
    item(editar, QStringLiteral("Emacs..."), [this] { this->editar(); });
    QMenu* externo = editar->addMenu(texto("editor_externo_menu"));
    item(externo, texto("programa"), [this] { editar_programa(); });
    item(externo, texto("objetivo"), [this] { editar_objetivo(); });

    QMenu* ejecutar = barra->addMenu(texto("ejecutar_menu"));
    ejecutar->setObjectName("ejecutar_menu");
    item(ejecutar, texto("programa_menu"), guardado([this] { m_zd->programa_return(); }));
    item(ejecutar, texto("hasta_exito_menu"), guardado([this] { m_zd->hasta_exito(); }));
    item(ejecutar, texto("hasta_punto_de_ruptura_menu"),
         guardado([this] { m_zd->hasta_punto_de_ruptura(); }));
    item(ejecutar, texto("paso_a_paso_menu"), guardado([this] { m_zd->paso_a_paso(); }));
    item(ejecutar, texto("iniciar_menu"), guardado([this] { m_zd->iniciar(); }));
    item(ejecutar, texto("restaurar_menu"), guardado([this] { restaurar_menu(); }));

    QMenu* configuracion = barra->addMenu(texto("configuracion_menu"));
    configuracion->setObjectName("configuracion_menu");
    item(configuracion, texto("visualizacion_menu"), [this] { visualizacion(); });
    item(configuracion, texto("construccion_menu"), [this] { construccion(); });

    QMenu* ayuda = barra->addMenu(texto("ayuda_menu"));
    ayuda->setObjectName("ayuda_menu");
    item(ayuda, texto("ayuda_teclas_menu"), [this] { ayuda_teclas(); });
    item(ayuda, texto("acerca_de_menu"), [this] { acerca_de(); });
}

// Calls restaurar on the build and view settings, builds again and redraws from the program. A
// failed build returns before the redraw, and this path does not refresh the status bar.
void myapp::restaurar_menu() {
    infoC.restaurar();
    infoV.restaurar();
    if (!m_ejec->construir()) return;
    m_zd->programa_return();
}

// Builds again and redraws, then refreshes the status bar. Returns false before activation or when
// the build fails.
bool myapp::reconstruir() {
    if (!m_activacion) return false;
    if (!m_ejec->construir()) return false;
    m_zd->programa_return();
    estado();
    return true;
}

// Applies a view change without building again: the engine's parametrizar, then a redraw at the
// current index.
bool myapp::reordenar() {
    if (!m_activacion) return false;
    m_ejec->parametrizar();
    m_zd->hasta_indice();
    return true;
}

// Named keys are matched by key code first; any other key is then matched by the single character
// it types. Arrow keys pass whether Shift is held to the view setting they change.
void myapp::atajo_teclado(QKeyEvent* evento) {
    const bool shift = evento->modifiers() & Qt::ShiftModifier;
    switch (evento->key()) {
        // The view setting changes even before activation; only the redraw in reordenar is
        // refused.
        case Qt::Key_Up: infoV.dec_salto_o_desplazamiento_vertical(shift); reordenar(); return;
        case Qt::Key_Down: infoV.inc_salto_o_desplazamiento_vertical(shift); reordenar(); return;
        case Qt::Key_Left: infoV.dec_factor_o_desplazamiento_horizontal(shift); reordenar(); return;
        case Qt::Key_Right: infoV.inc_factor_o_desplazamiento_horizontal(shift); reordenar(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_activacion) m_zd->programa_return();
            return;
        case Qt::Key_Tab:
            if (m_activacion) m_zd->hasta_punto_de_ruptura();
            return;
        // Does what restaurar_menu does and also refreshes the status bar, but only once the
        // window is active.
        case Qt::Key_Home:
            if (!m_activacion) return;
            infoC.restaurar();
            infoV.restaurar();
            if (!m_ejec->construir()) return;
            m_zd->programa_return();
            estado();
            return;
        default: break;
    }
    // Letters are bound in lower case only; the text tells them apart from their capitals,
    // whatever the keyboard needs to type '+' or '*'.
    const QString t = evento->text();
    // Texts longer than one character, and any combination with Ctrl or Alt, are ignored, so menu
    // shortcuts and similar chords never reach these bindings.
    if (t.size() != 1 || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
    switch (t.at(0).unicode()) {
        // Build-setting keys change infoC and call reconstruir, a full build with a status
        // refresh. View keys change infoV and only redraw; 'j' and 'k' change the font, so the
        // engine is parametrised again first. '-' and '+' change the level even before activation.
        case '-': infoC.dec_nivel(); reconstruir(); return;
        case '+': infoC.inc_nivel(); reconstruir(); return;
        case 'x': if (m_activacion) m_zd->hasta_exito(); return;
        case 's': if (m_activacion) m_zd->paso_a_paso(); return;
        case 'i': if (m_activacion) m_zd->iniciar(); return;
        case '*': detalles(); return;
        case 'q': infoC.cambio_deteccion_ciclos(); reconstruir(); return;
        case 'e': infoC.regla_seleccion = "izquierda"; reconstruir(); return;
        case 'r': infoC.regla_seleccion = "derecha"; reconstruir(); return;
        case 't': infoC.regla_seleccion = "indeterminada"; reconstruir(); return;
        case 'd': infoC.regla_busqueda = "arriba"; reconstruir(); return;
        case 'f': infoC.regla_busqueda = "abajo"; reconstruir(); return;
        case 'g': infoC.regla_busqueda = "indeterminada"; reconstruir(); return;
        case 'z': infoV.cambio_etiqueta_arcos(); m_zd->hasta_indice(); return;
        case 'a': infoV.cambio_objetivo_mostrado(); m_zd->hasta_indice(); return;
        case 'j': infoV.dec_fuente(); m_ejec->parametrizar(); m_zd->hasta_indice(); return;
        case 'k': infoV.inc_fuente(); m_ejec->parametrizar(); m_zd->hasta_indice(); return;
        case 'o': infoV.cambio_alineacion_objetivos(); m_zd->hasta_indice(); return;
        default: return;
    }
}

QString myapp::texto_estado() const { return m_estado ? m_estado->text() : QString(); }

// regla turns any value other than the two named ones into the "indeterminada" text; for example
// "izquierda" shows texto("izquierda"), and any other value shows texto("indeterminada"). The
// seven values fill barra_estado in the order given.
void myapp::estado() {
    const idioma& t = textos();
    const auto regla = [&](const std::string& v, const char* a, const char* b) {
        return std::string(t.texto(v == a ? a : v == b ? b : "indeterminada"));
    };
    const std::string texto_estado = t.formatear(
        "barra_estado", {nombre_base(infoG.programa), nombre_base(infoG.objetivo),
                         std::string(t.texto(infoG.estado == "completo" ? "completo" : "incompleto")),
                         infoG.numero_nodos, infoG.maxima_profundidad,
                         regla(infoC.regla_seleccion, "izquierda", "derecha"),
                         regla(infoC.regla_busqueda, "arriba", "abajo")});
    m_estado->setText(a_qstring(texto_estado));
}

// Read-only fields whose object names are their message keys; the labels come from the same keys.
void myapp::detalles() {
    if (!m_activacion) return;
    const idioma& t = textos();
    auto* dialogo = new QDialog(this);
    dialogo->setObjectName("detalles");
    dialogo->setWindowTitle(texto("detalles"));
    auto* capa = new QVBoxLayout(dialogo);
    auto* formulario = new QFormLayout;
    const auto campo = [&](const char* clave, const std::string& valor) {
        auto* e = new QLineEdit(a_qstring(valor), dialogo);
        e->setObjectName(clave);
        e->setReadOnly(true);
        e->setMinimumWidth(300);
        formulario->addRow(texto(clave), e);
    };
    const auto regla = [&](const std::string& v, const char* a, const char* b) {
        return std::string(t.texto(v == a ? a : v == b ? b : "indeterminada"));
    };
    campo("programa", infoG.programa);
    campo("objetivo", infoG.objetivo);
    campo("numero_nodos", std::to_string(infoG.numero_nodos));
    campo("estado", std::string(t.texto(infoG.estado == "completo" ? "completo" : "incompleto")));
    campo("maxima_profundidad", std::to_string(infoG.maxima_profundidad));
    // Only the value "si" shows as yes; any other value shows as no.
    campo("deteccion_de_ciclos", std::string(t.texto(infoC.deteccion_ciclos == "si" ? "si" : "no")));
    campo("regla_de_busqueda", regla(infoC.regla_busqueda, "arriba", "abajo"));
    campo("regla_de_seleccion", regla(infoC.regla_seleccion, "izquierda", "derecha"));
    capa->addLayout(formulario);
    auto* aceptar = new QPushButton(texto("aceptar"), dialogo);
    aceptar->setObjectName("aceptar");
    connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(aceptar, 0, Qt::AlignHCenter);
    abrir_modal(dialogo, this, m_lienzo);
}

void myapp::visualizacion() {
    if (!m_activacion) return;
    // The dialog gets the engine and the zone so that it can apply its changes itself.
    abrir_modal(new quilvar::visualizacion(this, infoV, *m_ejec, *m_zd, textos()), this, m_lienzo);
}

void myapp::construccion() {
    if (!m_activacion) return;
    // The callback lets the dialog refresh the status bar after it changes build settings.
    abrir_modal(new quilvar::construccion(this, infoC, *m_ejec, *m_zd, textos(), [this] { estado(); }),
                this, m_lienzo);
}

void myapp::ayuda_teclas() {
    auto* dialogo = new QDialog(this);
    dialogo->setObjectName("ayuda_teclas");
    dialogo->setWindowTitle(texto("ayuda_teclas_menu"));
    auto* capa = new QVBoxLayout(dialogo);
    const QString separador(44, QLatin1Char('-'));
    for (const char* clave :
         {"nivel", "factor_horizontal", "salto_vertical", "desplazamiento_horizontal",
          "desplazamiento_vertical", "", "programa_menu", "hasta_punto_de_ruptura_menu",
          "hasta_exito_menu", "paso_a_paso_menu", "iniciar_menu", "restaurar_menu", "", "detalles",
          "", "deteccion_de_ciclos", "regla_de_seleccion", "regla_de_busqueda",
          "etiqueta_de_arcos"}) {
        // An empty key gives a line of 44 dashes separating groups of bindings.
        capa->addWidget(new QLabel(*clave ? texto(clave) : separador, dialogo));
    }
    auto* aceptar = new QPushButton(texto("aceptar"), dialogo);
    aceptar->setObjectName("aceptar");
    connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(aceptar, 0, Qt::AlignHCenter);
    abrir_modal(dialogo, this, m_lienzo);
}

void myapp::acerca_de() {
    const idioma& t = textos();
    auto* dialogo = new QDialog(this);
    dialogo->setObjectName("acerca_de");
    dialogo->setWindowTitle(texto("acerca_de_menu"));
    auto* capa = new QVBoxLayout(dialogo);
    const auto linea = [&](const QString& s) {
        auto* l = new QLabel(s, dialogo);
        l->setAlignment(Qt::AlignHCenter);
        capa->addWidget(l);
    };
    linea(texto("ac_visualizacion"));
    linea(windowTitle());
    linea(texto("ac_version"));
    linea(texto("ac_arboles"));
    // The director and student names come from the build-time values above, filled into the
    // translated texts.
    linea(a_qstring(t.formatear("ac_director", {std::string(QUILVAR_DIRECTOR)})));
    linea(a_qstring(t.formatear("ac_alumno", {std::string(QUILVAR_ALUMNO)})));
    linea(texto("ac_fecha"));
    auto* aceptar = new QPushButton(texto("aceptar"), dialogo);
    aceptar->setObjectName("aceptar");
    connect(aceptar, &QPushButton::clicked, dialogo, &QDialog::close);
    capa->addWidget(aceptar, 0, Qt::AlignHCenter);
    abrir_modal(dialogo, this, m_lienzo);
}

// Reports through the engine's informe service, so the window's messages take the same route as
// the engine's: the default message box, or whatever the options supplied.
void myapp::informar(const std::string& mensaje) {
    if (const auto& informe = m_ejec->servicios().informe) informe(mensaje);
}

void myapp::consultar() {
    abrir_modal(new quilvar::consultar(*this, infoG, *m_ejec, *m_zd, textos()), this, m_lienzo);
}

void myapp::guardar() {
    abrir_modal(new quilvar::guardar(*this, infoG, *m_ejec, *m_zd, textos()), this, m_lienzo);
}

void myapp::editar() {
    if (!m_activacion) return;
    auto* dialogo = new edicion(*this, infoG, *m_ejec, *m_zd, textos());
    // A dialog that could not load is deleted at once and never shown.
    if (!dialogo->cargado()) {
        delete dialogo;
        return;
    }
    abrir_modal(dialogo, this, m_lienzo);
}

void myapp::editar_programa() {
    if (m_activacion) editar_externo(infoG.programa);
}

void myapp::editar_objetivo() {
    if (m_activacion) editar_externo(infoG.objetivo);
}

void myapp::editar_externo(const std::string& fichero) {
    std::string detalle;
    // The window takes no input while the editor runs: the wait blocks the event loop.
    if (!ejecutar_editor(infoG.mi_editor, nombre_completo(fichero), detalle)) {
        informar(textos().formatear("error_creacion_arbol", {"editor failed"}));
        return;
    }
    if (!m_ejec->construir()) return;
    m_zd->hasta_indice();
}

void myapp::imprimir() {
    if (!m_activacion) return;
    // On the Windows platform the page-grid dialog takes over the printing. Elsewhere the canvas's
    // PostScript goes to the configured command, and any failure is reported in a message rather
    // than passed on.
    if (QGuiApplication::platformName() == QStringLiteral("windows")) {
        abrir_modal(new numero_de_paginas(this, m_lienzo->escena(), textos()), this, m_lienzo);
        return;
    }
    try {
        imprimir_postscript(postscript_lienzo(m_lienzo->escena()), m_opciones.orden_impresion);
    } catch (const std::exception& e) {
        informar(textos().formatear("error_creacion_arbol", {std::string(e.what())}));
    }
}

// Returns whether the export succeeded, so that the dialog can stay open after a failure.
bool myapp::exportar2(const std::string& fichero) {
    try {
        exportar_lienzo(m_lienzo->escena(), fichero);
        return true;
    } catch (const std::exception& e) {
        informar(textos().formatear("error_creacion_arbol", {std::string(e.what())}));
        return false;
    }
}

void myapp::exportar() {
    if (!m_activacion) return;
    auto* dialogo = new QDialog(this);
    dialogo->setObjectName("exportar");
    dialogo->setWindowTitle(texto("guardar_en_postscript"));
    auto* capa = new QVBoxLayout(dialogo);
    auto* formulario = new QFormLayout;
    // The file name is pre-filled from the program's name through nombre_exportacion.
    auto* nombre = new QLineEdit(a_qstring(nombre_exportacion(infoG.programa)), dialogo);
    nombre->setObjectName("nombre_del_fichero");
    nombre->setMinimumWidth(320);
    formulario->addRow(texto("nombre_del_fichero"), nombre);
    capa->addLayout(formulario);
    auto* fila = new QHBoxLayout;
    auto* aceptar = new QPushButton(texto("aceptar"), dialogo);
    aceptar->setObjectName("aceptar");
    auto* cancelar = new QPushButton(texto("cancelar"), dialogo);
    cancelar->setObjectName("cancelar");
    // With Cancel not auto-default, Enter in the name field activates Aceptar.
    cancelar->setAutoDefault(false);
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    capa->addLayout(fila);
    // The dialog closes only after a successful export; on failure the error has been reported and
    // the name can be corrected.
    connect(aceptar, &QPushButton::clicked, dialogo, [this, dialogo, nombre] {
        if (exportar2(nombre->text().toStdString())) dialogo->close();
    });
    connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::close);
    abrir_modal(dialogo, this, m_lienzo);
}

}  // namespace quilvar
