/*
 * Save-as dialog that copies the program and goal files to the names typed in, switches to the
 * copies and rebuilds the tree. guardarFicheros reads a source whole and hands it to
 * escribir_fichero_seguro. It tags each failure as a read or a write fault so that the dialog can
 * pick its message.
 */
#include "interfaz/guardar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exportacion/escritura_segura.h"
#include "interfaz/kit_qt.h"
#include "interfaz/menu_basico.h"
#include "interfaz/zona_dibujo.h"
#include "logica/hbvs.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_general.h"

namespace quilvar {

void guardar::guardarFicheros(const std::string& fuente, const std::string& destino) {
    const std::string origen = nombre_completo(fuente);
    std::error_code ec;
    // A directory is refused before opening and reported as an unreadable source.
    if (std::filesystem::is_directory(origen, ec))
        throw error_copia(origen + " is a directory", true);
    std::ifstream entrada(origen, std::ios::binary);
    if (!entrada) throw error_copia("cannot read " + origen, true);
    const std::string texto((std::istreambuf_iterator<char>(entrada)),
                            std::istreambuf_iterator<char>());
    // bad() after the read catches a failure partway through the file, not only at opening.
    if (entrada.bad()) throw error_copia("cannot read " + origen, true);
    try {
        escribir_fichero_seguro(nombre_completo(destino), [&](std::ostream& s) { s << texto; });
    } catch (const std::exception& e) {
        // Write failures keep the writer's message and are marked as not a source fault.
        throw error_copia(e.what(), false);
    }
}

guardar::guardar(myapp& ventana, informacion_general& infoG, ejecucion& ejec, zona_dibujo& zd,
                 const idioma& textos)
    : QDialog(&ventana) {
    setObjectName("guardar");
    setWindowTitle(a_qstring(textos.texto("datos_guardar")));
    auto* capa = new QVBoxLayout(this);
    m_campos = anadir_campos_ficheros(*this, *capa, textos, infoG,
                                      [this](QLineEdit& e) { guardar_en(e); });
    auto* fila = new QHBoxLayout;
    auto* aceptar = new QPushButton(a_qstring(textos.texto("aceptar")), this);
    aceptar->setObjectName("aceptar");
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton(a_qstring(textos.texto("cancelar")), this);
    cancelar->setObjectName("cancelar");
    // Cancel is not an auto-default button, so Enter keeps going to Aceptar.
    cancelar->setAutoDefault(false);
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    capa->addLayout(fila);
    // The lambda holds the window, information, execution and drawing area by reference, so they
    // must outlive the dialog.
    connect(aceptar, &QPushButton::clicked, this, [this, &ventana, &infoG, &ejec, &zd, &textos] {
        const std::string programa = m_campos.programa->text().toStdString();
        const std::string objetivo = m_campos.objetivo->text().toStdString();
        // A copy already made stays; the names change only once both copies exist.
        for (const auto& [fuente, destino] :
             {std::pair{infoG.programa, programa}, std::pair{infoG.objetivo, objetivo}}) {
            try {
                guardarFicheros(fuente, destino);
            } catch (const error_copia& e) {
                ejec.servicios().informe(
                    e.fuente_ilegible
                        ? textos.formatear("error_nombre_fichero", {nombre_completo(fuente)})
                        : textos.formatear("error_creacion_arbol", {std::string(e.what())}));
                // The dialog stays open with the old names in place; a copy already written is not
                // undone.
                return;
            }
        }
        infoG.programa = programa;
        infoG.objetivo = objetivo;
        // A failed build returns with the new names already set and the dialog still open.
        if (!ejec.construir()) return;
        zd.programa_return();
        ventana.estado();
        ventana.activacion(true);
        close();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
}

void guardar::guardar_en(QLineEdit& campo) {
    if (const auto ruta =
            navegador_ficheros::global().preguntar(this, navegador_ficheros::modo::guardar)) {
        // The field changes only when the browser returns a path.
        campo.setText(*ruta);
    }
}

}  // namespace quilvar
