// Whole programs in pruebas/casos/<name>/: programa.pl, objetivo.pl, the expected tree in
// esperado.txt and, optionally, the build options in opciones.txt (lines "profundidad N",
// "busqueda W", "seleccion W", "ciclos si|no", "semilla N").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "impresion.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

std::string leer(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> nombres_casos() {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(fs::path(QUILVAR_RAIZ) / "pruebas" / "casos")) {
        if (e.is_directory()) r.push_back(e.path().filename().string());
    }
    std::sort(r.begin(), r.end());
    return r;
}

class Casos : public testing::TestWithParam<std::string> {};

TEST_P(Casos, ArbolEsperado) {
    const fs::path dir = fs::path(QUILVAR_RAIZ) / "pruebas" / "casos" / GetParam();
    opciones_construccion o;
    std::istringstream lineas(leer(dir / "opciones.txt"));
    std::string clave, valor;
    while (lineas >> clave >> valor) {
        if (clave == "profundidad") o.profundidad = std::stoi(valor);
        if (clave == "busqueda") o.reglas.busqueda = regla_busqueda_de(valor);
        if (clave == "seleccion") o.reglas.seleccion = regla_seleccion_de(valor);
        if (clave == "ciclos") o.reglas.ciclos = valor == "si";
        if (clave == "semilla") sembrar_azar(std::stoull(valor));
    }
    const auto arbol = resolver((dir / "objetivo.pl").string(), (dir / "programa.pl").string(), o);
    const std::string obtenido = prueba::imprimir_arbol(arbol);
    // A new case's expected text is written once, then read and checked by hand.
    if (std::getenv("QUILVAR_ESCRIBIR_ESPERADO") != nullptr) std::ofstream(dir / "esperado.txt") << obtenido;
    EXPECT_EQ(obtenido, leer(dir / "esperado.txt"));
}

INSTANTIATE_TEST_SUITE_P(Motor, Casos, testing::ValuesIn(nombres_casos()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quilvar
