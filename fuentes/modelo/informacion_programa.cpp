/*
 * Builds a clause's listing text once, when its record is made.
 */
#include "modelo/informacion_programa.h"

namespace quilvar {

std::string crear_lista_programa(int numero, const std::string& cabeza, const std::vector<std::string>& cuerpo) {
    std::string texto = std::to_string(numero) + ' ' + cabeza;
    if (cuerpo.empty()) return texto + '.';
    texto += ":-";
    for (std::size_t i = 0; i < cuerpo.size(); ++i) {
        texto += "\n       ";
        texto += cuerpo[i];
        // Each body literal but the last ends in a comma and the last in a full stop: clause 3
        // with head p and body q, r gives "3 p:-", then indented "q," and "r.".
        texto += i + 1 < cuerpo.size() ? ',' : '.';
    }
    return texto;
}

informacion_programa::informacion_programa(int numero, std::string cabeza_clausula,
                                           std::vector<std::string> cuerpo_clausula)
    : numero_nodo(numero),
      cabeza(std::move(cabeza_clausula)),
      cuerpo(std::move(cuerpo_clausula)),
      texto(crear_lista_programa(numero_nodo, cabeza, cuerpo)) {}

}  // namespace quilvar
