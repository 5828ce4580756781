/*
 * Reads the settings file into key and value strings, then hands them to the state objects that
 * own each key. Reading and applying are separate steps, so entries can be read without any state
 * at hand.
 */
#include "modelo/ajustes.h"

#include "logica/prolog.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"

namespace quilvar {

std::vector<entrada_ajustes> leer_ajustes(const std::filesystem::path& ruta) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, gives no entries rather than an error; so
    // does a file that cannot be opened.
    if (!std::filesystem::is_regular_file(ruta, ec)) return {};
    std::vector<prolog::termino_leido> terminos;
    try {
        terminos = prolog::leer_fichero(ruta.string());
    } catch (const prolog::error_apertura&) {
        return {};
    } catch (const prolog::error_sintaxis& e) {
        throw error_ajustes(ruta.string() + ":" + std::to_string(e.linea) + ": Syntax error: " + e.identificador);
    } catch (const prolog::error_prolog& e) {
        throw error_ajustes(ruta.string() + ": " + e.what());
    }
    std::vector<entrada_ajustes> entradas;
    entradas.reserve(terminos.size());
    for (const auto& [t, nombres] : terminos) {
        if (!t.es_compuesto() || t.aridad() != 1) {
            throw error_ajustes(ruta.string() + ": key(value) expected, found " + prolog::escribir_q(t, nombres));
        }
        const termino valor = t.argumento(0);
        // An atom value keeps its bare text, so ciclo(si) gives "si"; any other value is written
        // back using the clause's own variable names.
        entradas.push_back({std::string(t.nombre().texto()),
                            valor.es_atomo() ? std::string(valor.valor_atomo().texto())
                                             : prolog::escribir_q(valor, nombres)});
    }
    return entradas;
}

void aplicar_ajustes(const std::vector<entrada_ajustes>& entradas, informacion_general& infoG,
                     informacion_construccion& infoC, informacion_colores& infoCol) {
    // Entries apply in file order, so a key given twice ends with its last value.
    for (const auto& [clave, valor] : entradas) {
        if (clave == "idioma") {
            infoG.idioma = valor;
        } else if (clave == "editor") {
            infoG.mi_editor = valor;
        } else if (clave == "edInterno") {
            infoG.editor_interno = valor;
        } else if (clave == "ciclo") {
            infoC.deteccion_ciclos = valor;
        } else {
            infoCol.procesar_color(clave, valor);
        }
    }
}

}  // namespace quilvar
