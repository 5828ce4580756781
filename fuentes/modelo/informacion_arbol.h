// One node of the SLD tree prepared for display: its texts, its place in the tree, its kind, and
// the two label texts. The window owns the graphic that shows it; the record holds only data.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quilvar {

class idioma;

struct informacion_arbol {
    int numero_nodo = 0;
    double factor_multiplicativo = 0.0;  // layout offset from the parent, in layout units
    std::vector<std::string> objetivo;   // the resolvent's literal texts; empty for a success
    std::string sustitucion;
    std::string objetivo_padre;  // "x" at the root
    int nivel = 0;
    int clausula = 0;  // 0 at the root and for steps by a built-in or a cut
    std::string respuesta_computada;
    std::string tipo_nodo;  // nodo, exito, fallo, tope, ciclo or corte
    int corte = 0;
    int ciclo = 0;
    std::string ciclica_o_repetida;  // ciclica, repetida or empty
    std::shared_ptr<const informacion_arbol> referencia_padre;  // none at the root
    double coordenada_x = 0.0;
    double coordenada_y = 0.0;
    std::string texto_completo;
    std::string texto_seleccionado;
    std::string color;           // the colour name of the node's kind, for its text
    std::string arriba_o_abajo;  // arriba or abajo
    int indice = 1;              // the selected literal in `objetivo`, from 1

    // Fills texto_completo and texto_seleccionado from the fields and the table's templates.
    void a_texto(const idioma& textos);
};

// The literal texts joined with ", ".
[[nodiscard]] std::string crear_lista(const std::vector<std::string>& objetivo);

}  // namespace quilvar
