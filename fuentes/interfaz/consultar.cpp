/*
 * Builds the open dialog and the row of program and goal fields that other dialogs reuse, and
 * supplies the run-wide file browser that asks through a QFileDialog. The two fields start from
 * the general settings, and each Explorar button calls cargar, which asks
 * navegador_ficheros::global() and writes the chosen path into that field. Completar and Iniciar
 * both copy the fields into the settings and ask the execution to build. Only a successful build
 * goes on to draw the tree, update the window's status, call activacion(true) and close the
 * dialog.
 */
#include "interfaz/consultar.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "interfaz/dialogos.h"
#include "interfaz/kit_qt.h"
#include "interfaz/menu_basico.h"
#include "interfaz/zona_dibujo.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_general.h"

namespace quilvar {

namespace {

// Default answer of the global browser. In save mode any name is accepted and .pl is appended when
// the name has no suffix; in open mode only an existing file is accepted.
std::optional<QString> preguntar_con_dialogo(QWidget* dueno, navegador_ficheros::modo m) {
    // The browser remembers the folder last visited for the whole run; the dialog itself is made
    // for each question, so no widget outlives the application.
    static QString carpeta;
    const bool guardar = m == navegador_ficheros::modo::guardar;
    QFileDialog navegador(dueno);
    navegador.setDefaultSuffix(QStringLiteral("pl"));
    navegador.setNameFilters({QStringLiteral("Prolog (*.pl)"), QStringLiteral("* (*)")});
    navegador.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    navegador.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The folder is empty until an answer has been accepted in this run, so the first question
    // opens in the dialog's own starting folder.
    if (!carpeta.isEmpty()) navegador.setDirectory(carpeta);
    // Cancelling, or accepting with no file selected, gives nothing and leaves the remembered
    // folder unchanged.
    if (navegador.exec() != QDialog::Accepted || navegador.selectedFiles().isEmpty())
        return std::nullopt;
    carpeta = navegador.directory().absolutePath();
    return navegador.selectedFiles().front();
}

}  // namespace

// Function-local static, built on the first call from the dialog-based asker. Every call returns
// this same object, so a test that replaces its preguntar member changes the answer for every
// caller.
navegador_ficheros& navegador_ficheros::global() {
    static navegador_ficheros n{preguntar_con_dialogo};
    return n;
}

// Two columns side by side: the labels with their fields stretch on the left, and the buttons
// stand on the right. Both columns use a spacing of 5.
campos_ficheros anadir_campos_ficheros(QDialog& dialogo, QVBoxLayout& capa, const idioma& textos,
                                       const informacion_general& infoG,
                                       const std::function<void(QLineEdit&)>& explorar) {
    campos_ficheros c;
    auto* fila = new QHBoxLayout;
    auto* nombres = new QVBoxLayout;
    nombres->setSpacing(5);
    auto* botones = new QVBoxLayout;
    botones->setSpacing(5);
    // Each field and button is named by the key passed in, so it can be found by objectName. The
    // click handler holds the field pointer and its own copy of explorar, so it does not depend on
    // this function's arguments once the function returns.
    const auto campo = [&](const char* clave, const std::string& valor, const char* nombre_boton) {
        auto* linea = new QHBoxLayout;
        auto* rotulo = new QLabel(a_qstring(textos.texto(clave)), &dialogo);
        rotulo->setMinimumWidth(70);
        auto* e = new QLineEdit(a_qstring(valor), &dialogo);
        e->setObjectName(clave);
        e->setMinimumWidth(320);
        linea->addWidget(rotulo);
        linea->addWidget(e, 1);
        nombres->addLayout(linea);
        QPushButton* b =
            boton(dialogo, *botones, a_qstring(textos.texto("explorar")), nombre_boton);
        QObject::connect(b, &QPushButton::clicked, &dialogo, [e, explorar] { explorar(*e); });
        return e;
    };
    c.programa = campo("programa", infoG.programa, "explorar_programa");
    c.objetivo = campo("objetivo", infoG.objetivo, "explorar_objetivo");
    fila->addLayout(nombres, 1);
    fila->addLayout(botones);
    capa.addLayout(fila);
    return c;
}

consultar::consultar(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
                     const idioma& textos)
    : QDialog(&ventana) {
    setObjectName("consultar");
    setWindowTitle(a_qstring(textos.texto("datos_consultar")));
    auto* capa = new QVBoxLayout(this);
    // The browse callback captures this dialog, so cargar opens the browser over it.
    m_campos =
        anadir_campos_ficheros(*this, *capa, textos, infoG, [this](QLineEdit& e) { cargar(e); });
    auto* fila = new QHBoxLayout;
    QPushButton* completar = boton(*this, *fila, a_qstring(textos.texto("completar")), "completar");
    QPushButton* iniciar = boton(*this, *fila, a_qstring(textos.texto("iniciar")), "iniciar");
    QPushButton* cancelar = boton(*this, *fila, a_qstring(textos.texto("cancelar")), "cancelar");
    // boton turns autoDefault off on every button, so Completar is the only default and RETURN
    // presses it.
    completar->setDefault(true);
    capa->addLayout(fila);
    // The names change before the build, and stay changed when it fails: the dialog stays open
    // for the user to mend them.
    const auto construir = [this, &ventana, &infoG, &ejec](const std::function<void()>& dibujar) {
        infoG.programa = m_campos.programa->text().toStdString();
        infoG.objetivo = m_campos.objetivo->text().toStdString();
        if (!ejec.construir()) return;
        dibujar();
        ventana.estado();
        ventana.activacion(true);
        close();
    };
    // Both build buttons share construir and differ only in the drawing step: programa_return for
    // Completar, iniciar for Iniciar.
    connect(completar, &QPushButton::clicked, this,
            [construir, &zd] { construir([&zd] { zd.programa_return(); }); });
    connect(iniciar, &QPushButton::clicked, this,
            [construir, &zd] { construir([&zd] { zd.iniciar(); }); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

// The dialog is passed as the browser's owner. A path is written into the field only when one was
// chosen.
void consultar::cargar(QLineEdit& campo) {
    if (const auto ruta =
            navegador_ficheros::global().preguntar(this, navegador_ficheros::modo::abrir)) {
        campo.setText(*ruta);
    }
}

}  // namespace quilvar
