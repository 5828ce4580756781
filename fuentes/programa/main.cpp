/*
 * Hands the arguments after the program name to the command runner; when the window is built in,
 * no arguments or --screenshot open the window instead, and --help-window alone exits with 0 at
 * once.
 */
#include <iostream>
#include <string>
#include <vector>

#include "exportacion/linea_ordenes.h"
#ifdef QUILVAR_CON_INTERFAZ
#include "interfaz/aplicacion.h"
#include "interfaz/exportar_ordenes.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
#ifdef QUILVAR_CON_INTERFAZ
    if (argumentos.size() == 1 && argumentos[0] == "--help-window") return 0;
    if (argumentos.empty() || argumentos[0] == "--screenshot") {
        return quilvar::abrir_ventana(argc, argv, argumentos);
    }
    return quilvar::ejecutar_ordenes(argumentos, std::cout, std::cerr, quilvar::exportadores_graficos());
#else
    if (argumentos.empty()) {
        std::cout << quilvar::uso();
        return 0;
    }
    return quilvar::ejecutar_ordenes(argumentos, std::cout, std::cerr);
#endif
}
