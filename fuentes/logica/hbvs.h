// Program and goal files into engine data: clause records, the goal's resolvent, display names,
// and the renaming of clauses apart before a resolution step.
#pragma once

#include <string>
#include <vector>

#include "logica/termino.h"

namespace quilvar {

struct hbv {
    int numero = 0;
    termino cabeza;
    std::vector<termino> cuerpo;
    lista_nombres nombres;
    bool corte = false;  // the flag `si`/`no`: some body literal is the atom !
};
using programa = std::vector<hbv>;

struct objetivo {
    std::vector<termino> resolvente;
    lista_nombres nombres;
};

// Both raise error_mensaje (error_nombre_fichero, error_lectura_fichero, error_creacion_arbol)
// with the name as the caller gave it.
[[nodiscard]] programa leer_programa(const std::string& nombre_fichero);
[[nodiscard]] objetivo leer_objetivo(const std::string& nombre_fichero);

[[nodiscard]] std::string nombre_completo(const std::string& nombre_fichero);
[[nodiscard]] hbv tokenizar_termino(int numero, termino t, const lista_nombres& nombres);
[[nodiscard]] std::vector<termino> lista_cuerpo(termino conjuncion);
[[nodiscard]] bool contiene_corte(const std::vector<termino>& cuerpo);
// One entry "_A", "_B", ... per free variable the reader did not name, then the reader's list.
[[nodiscard]] lista_nombres completar_nv(termino t, const lista_nombres& del_lector,
                                         char primer_contador = 'A');
// The digit rule for goal names: X1 becomes X1A.
[[nodiscard]] lista_nombres examinar_nombre_variables(lista_nombres nombres);

// A copy of a clause with fresh variables and every name followed by the digits of `sufijo`.
[[nodiscard]] hbv renombrar_clausula(const hbv& clausula, int sufijo);
[[nodiscard]] programa renombrar_programa(int sufijo, const programa& p);

// "Name" followed by the decimal digits of `sufijo`, interned once per pair.
[[nodiscard]] atomo nombre_con_sufijo(atomo nombre, int sufijo);

}  // namespace quilvar
