/*
 * Builds the two display texts of a tree node. A resolvent node is written directly from its
 * number and literals; every other kind is filled from the language table's templates, so its
 * wording follows the loaded language.
 */
#include "modelo/informacion_arbol.h"

#include "modelo/idioma.h"

namespace quilvar {

std::string crear_lista(const std::vector<std::string>& objetivo) {
    std::string texto;
    for (std::size_t i = 0; i < objetivo.size(); ++i) {
        // The separator goes before each literal but the first, so an empty list gives the empty
        // text and {"p(X)", "q"} gives "p(X), q".
        if (i > 0) texto += ", ";
        texto += objetivo[i];
    }
    return texto;
}

void informacion_arbol::a_texto(const idioma& textos) {
    const std::string n = std::to_string(numero_nodo);
    if (tipo_nodo == "nodo") {
        texto_completo = n + ") " + crear_lista(objetivo);
        if (objetivo.size() == 1) {
            texto_seleccionado = n + ") " + objetivo.front();
        } else if (indice >= 1 && static_cast<std::size_t>(indice) <= objetivo.size()) {
            // indice counts from 1: node 5 with literals {"p", "q", "r"} and indice 2 shows "5)
            // -q-".
            texto_seleccionado = n + ") -" + objetivo[static_cast<std::size_t>(indice) - 1] + "-";
        } else {
            // No literal to single out: show the whole resolvent rather than a wrong one.
            texto_seleccionado = texto_completo;
        }
        return;
    }
    if (tipo_nodo == "corte") {
        texto_completo = textos.formatear("corte", {numero_nodo, clausula});
    } else if (tipo_nodo == "fallo") {
        texto_completo = textos.formatear("fallo", {numero_nodo, crear_lista(objetivo)});
    } else if (tipo_nodo == "ciclo") {
        texto_completo = textos.formatear(ciclica_o_repetida == "ciclica" ? "ciclo_ciclica" : "ciclo_repetida",
                                          {numero_nodo, crear_lista(objetivo), ciclo});
    } else if (tipo_nodo == "tope") {
        texto_completo = textos.formatear("tope", {numero_nodo, crear_lista(objetivo)});
    } else {
        // Any kind not matched above, including an unknown word, is shown with the success
        // template.
        texto_completo = textos.formatear("exito", {numero_nodo, respuesta_computada});
    }
    // These kinds have no marked literal, so both texts are the same.
    texto_seleccionado = texto_completo;
}

}  // namespace quilvar
