// The finished tree written for other programs (JSON) and for people at a terminal (text).
#pragma once

#include <ostream>
#include <string>

#include "logica/estr_sv.h"

namespace quilvar {

void exportar_json(const arbol_visual& arbol, std::ostream& salida);
void exportar_texto(const arbol_visual& arbol, std::ostream& salida);

// The words the engine uses for a leaf or an inner node: nodo, exito, fallo, tope, corte, ciclo.
// A depth-bound node keeps `tope` even when its resolvent is empty.
[[nodiscard]] const char* palabra_resultado(resultado_nodo r);
// cl(N), prim, ac(N), or ac when the cut never got an owner.
[[nodiscard]] std::string texto_arco(const nodo_visual& n);

struct resumen_arbol {
    std::size_t nodos = 0;
    int nivel_maximo = 0;
    bool completo = true;  // no branch stopped by the depth bound
    std::size_t exitos = 0;
};
[[nodiscard]] resumen_arbol resumir(const arbol_visual& arbol);

}  // namespace quilvar
