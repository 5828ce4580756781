// The save dialog `guardar`: copy the current program and goal to new names and go on with the
// copies.
#pragma once

#include <QDialog>
#include <string>

#include "interfaz/consultar.h"

namespace quilvar {

class guardar : public QDialog {
    Q_OBJECT
public:
    guardar(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
            const idioma& textos);

    // Asks the browser for a file to save to; the field keeps its text on cancel.
    void guardar_en(QLineEdit& campo);

    // Copies the source file as it now stands on disk into the target, whole or not at all.
    // Both names are completed with ".pl" as the loader completes them. Raises
    // std::runtime_error saying which side failed; `fuente_ilegible` tells it apart.
    struct error_copia : std::runtime_error {
        error_copia(const std::string& texto, bool ilegible)
            : std::runtime_error(texto), fuente_ilegible(ilegible) {}
        bool fuente_ilegible;
    };
    static void guardarFicheros(const std::string& fuente, const std::string& destino);

private:
    campos_ficheros m_campos;
};

}  // namespace quilvar
