#include <iostream>
#include <string>
#include <vector>

#include "exportacion/linea_ordenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    if (argumentos.empty()) {
        std::cout << quilvar::uso();
        return 0;
    }
    return quilvar::ejecutar_ordenes(argumentos, std::cout, std::cerr);
}
