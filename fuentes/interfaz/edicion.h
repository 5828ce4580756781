// The internal editor `edicion`: program and goal in one dialog; what was changed is written
// back and the tree rebuilt.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace quilvar {

class ejecucion;
class idioma;
class myapp;
class zona_dibujo;
struct informacion_general;

class edicion : public QDialog {
    Q_OBJECT
public:
    edicion(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
            const idioma& textos);

    // False when a file could not be loaded: the message has been shown and the dialog must not
    // open.
    [[nodiscard]] bool cargado() const { return m_cargado; }

    // Writes the editor's text to the file if it was modified since loading, in the encoding and
    // line endings it was read with. Raises std::runtime_error when the file cannot be written.
    static void salvar(QPlainTextEdit& editor, const std::string& fichero);

private:
    bool m_cargado = false;
};

}  // namespace quilvar
