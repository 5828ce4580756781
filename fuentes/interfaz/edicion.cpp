/*
 * Implements the internal editor dialog. It loads the program and goal files into two fixed-size
 * plain-text editors, recording on each editor whether its bytes were read as Latin-1 rather than
 * UTF-8 and whether they held CRLF endings. Completar and Iniciar write back each modified editor
 * through salvar, which restores those endings and that encoding, and then rebuild and draw. If
 * either file cannot be loaded, the constructor reports it and returns early, leaving m_cargado
 * false and the dialog without a layout.
 */
#include "interfaz/edicion.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "exportacion/escritura_segura.h"
#include "interfaz/kit_qt.h"
#include "interfaz/menu_basico.h"
#include "interfaz/zona_dibujo.h"
#include "logica/hbvs.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_general.h"

namespace quilvar {

namespace {

// Loads a file into the editor, remembering how its text was stored. False if unreadable.
bool cargar(QPlainTextEdit& editor, const std::string& fichero) {
    std::error_code ec;
    // A directory is refused before the stream is opened. An error during the check counts as not
    // a directory and is left to the open below.
    if (std::filesystem::is_directory(fichero, ec)) return false;
    std::ifstream entrada(fichero, std::ios::binary);
    if (!entrada) return false;
    const std::string bytes((std::istreambuf_iterator<char>(entrada)),
                            std::istreambuf_iterator<char>());
    // bad() reports a read failure; reaching the end of the file is the normal way out of the
    // read.
    if (entrada.bad()) return false;
    // The bytes are decoded as UTF-8 first. Any invalid sequence makes the text be decoded again
    // as Latin-1, where each byte becomes one character, so a readable file never fails to load on
    // encoding.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(QByteArray::fromStdString(bytes));
    const bool latin1 = utf8.hasError();
    if (latin1) texto = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Both properties are stored on the editor widget, so the static salvar can write the file
    // back the same way.
    editor.setProperty("latin1", latin1);
    // A single CRLF pair anywhere marks the file as CRLF, and salvar then writes every newline as
    // CRLF.
    editor.setProperty("crlf", bytes.find("\r\n") != std::string::npos);
    editor.setPlainText(texto);
    // Clearing the modified flag after setPlainText means an untouched editor is not rewritten by
    // salvar.
    editor.document()->setModified(false);
    return true;
}

// The fixed size comes from the font: columns times the width of M, and lines times the line
// spacing, each rounded up, plus marco. For example, 45 columns at 7.5 px per M gives 338 plus
// marco.
QPlainTextEdit* nuevo_editor(QWidget& padre, const char* nombre, int columnas, int lineas) {
    auto* e = new QPlainTextEdit(&padre);
    e->setObjectName(nombre);
    e->setFont(fuente_pantalla(10));
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetricsF m(e->font());
    const int marco = 2 * e->frameWidth() + 8;
    e->setFixedSize(static_cast<int>(std::ceil(columnas * m.horizontalAdvance(u'M'))) + marco,
                    static_cast<int>(std::ceil(lineas * m.lineSpacing())) + marco);
    e->setProperty("columnas", columnas);
    e->setProperty("lineas", lineas);
    return e;
}

// The file name without its folders, for the labels above the editors.
QString base(const std::string& ruta) {
    return a_qstring(std::filesystem::path(ruta).filename().string());
}

}  // namespace

void edicion::salvar(QPlainTextEdit& editor, const std::string& fichero) {
    // Unmodified text is not written at all.
    if (!editor.document()->isModified()) return;
    QString texto = editor.toPlainText();
    // Newlines go back to CRLF before encoding, so "a\nb" is written as "a\r\nb".
    if (editor.property("crlf").toBool()) texto.replace(u'\n', QStringLiteral("\r\n"));
    // A Latin-1 file stays Latin-1 unless the new text holds what Latin-1 cannot.
    bool latin1 = editor.property("latin1").toBool();
    if (latin1) {
        // Any character above U+00FF, for example a euro sign, switches the write to UTF-8.
        for (const QChar c : texto) {
            if (c.unicode() > 0xff) latin1 = false;
        }
    }
    const QByteArray bytes = latin1 ? texto.toLatin1() : texto.toUtf8();
    // If the write throws, the modified flag stays set and the exception reaches the caller.
    escribir_fichero_seguro(fichero,
                            [&](std::ostream& s) { s.write(bytes.constData(), bytes.size()); });
    editor.document()->setModified(false);
}

edicion::edicion(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
                 const idioma& textos)
    : QDialog(&ventana) {
    setObjectName("edicion");
    setWindowTitle(a_qstring(textos.texto("edicion")));
    const auto t = [&](const char* clave) { return a_qstring(textos.texto(clave)); };
    auto* programa = nuevo_editor(*this, "editor_programa", 45, 12);
    auto* objetivo = nuevo_editor(*this, "editor_objetivo", 45, 3);
    const std::string fichero_programa = nombre_completo(infoG.programa);
    const std::string fichero_objetivo = nombre_completo(infoG.objetivo);
    // Both files must load before anything is laid out. The first failure reports the name as
    // stored in the settings and returns with m_cargado still false.
    for (const auto& [editor, nombre, fichero] :
         {std::tuple{programa, infoG.programa, fichero_programa},
          std::tuple{objetivo, infoG.objetivo, fichero_objetivo}}) {
        if (!cargar(*editor, fichero)) {
            ejec.servicios().informe(textos.formatear("error_nombre_fichero", {nombre}));
            return;
        }
    }
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(new QLabel(t("programa") + QStringLiteral(" : ") + base(infoG.programa), this));
    capa->addWidget(programa);
    capa->addWidget(new QLabel(t("objetivo") + QStringLiteral(" : ") + base(infoG.objetivo), this));
    capa->addWidget(objetivo);
    auto* fila = new QHBoxLayout;
    const auto boton = [&](const char* clave) {
        auto* b = new QPushButton(t(clave), this);
        b->setObjectName(clave);
        b->setAutoDefault(false);
        fila->addWidget(b);
        return b;
    };
    QPushButton* completar = boton("completar");
    QPushButton* iniciar = boton("iniciar");
    QPushButton* cancelar = boton("cancelar");
    capa->addLayout(fila);
    // The program is saved before the goal. A failed write is reported and stops before the build.
    // A failed build leaves the dialog open with the files already saved.
    const auto terminar = [this, &ventana, &ejec, &textos, programa, objetivo, fichero_programa,
                           fichero_objetivo](const std::function<void()>& dibujar) {
        try {
            salvar(*programa, fichero_programa);
            salvar(*objetivo, fichero_objetivo);
        } catch (const std::exception& e) {
            ejec.servicios().informe(
                textos.formatear("error_creacion_arbol", {std::string(e.what())}));
            return;
        }
        if (!ejec.construir()) return;
        dibujar();
        ventana.estado();
        close();
    };
    connect(completar, &QPushButton::clicked, this,
            [terminar, &zd] { terminar([&zd] { zd.programa_return(); }); });
    connect(iniciar, &QPushButton::clicked, this,
            [terminar, &zd] { terminar([&zd] { zd.iniciar(); }); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
    // Reached only when both files loaded and all the buttons are connected.
    m_cargado = true;
}

}  // namespace quilvar
