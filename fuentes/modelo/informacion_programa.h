// One program clause as listed beside the tree, with its breakpoint flag.
#pragma once

#include <string>
#include <vector>

namespace quilvar {

struct informacion_programa {
    informacion_programa(int numero, std::string cabeza_clausula, std::vector<std::string> cuerpo_clausula);

    int numero_nodo = 0;  // the clause number
    std::string cabeza;
    std::vector<std::string> cuerpo;
    std::string texto;     // the listing: "N head." or "N head:-" and one indented line per literal
    bool activado = false;  // breakpoint
    int fuente = 0;         // the point size the listing was last measured at (parametrizar)

    void activar_desactivar() { activado = !activado; }
};

// The listing text of a clause: a fact on one line, a rule with each body literal on a line of
// its own after seven blanks.
[[nodiscard]] std::string crear_lista_programa(int numero, const std::string& cabeza,
                                               const std::vector<std::string>& cuerpo);

}  // namespace quilvar
