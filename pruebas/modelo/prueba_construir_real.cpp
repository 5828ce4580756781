// Builds through the real engine; compiled only where the engine is part of the build.
#if __has_include("motor/resolver.h")

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "../carpeta_de_prueba.h"
#include "modelo/ejecucion.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_visualizacion.h"
#include "traza/unifica_sf.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

class ConstruirReal : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own scratch folder, and both paths point into it, so the files
        // written by ficheros are the ones construir reads.
        carpeta = pruebas::carpeta_de_prueba("quilvar_real");
        infoG.programa = (carpeta / "programa.pl").string();
        infoG.objetivo = (carpeta / "objetivo.pl").string();
        servicios.textos = &textos;
        // Reports are collected instead of shown, so a test can assert that a build produced none,
        // or exactly one.
        servicios.informe = [this](const std::string& m) { informes.push_back(m); };
        ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg, servicios);
    }
    void TearDown() override { fs::remove_all(carpeta); }
    // Each ofstream is a temporary closed at the end of its statement, so both files are flushed
    // before construir runs.
    void ficheros(const std::string& programa, const std::string& objetivo) {
        std::ofstream(carpeta / "programa.pl") << programa;
        std::ofstream(carpeta / "objetivo.pl") << objetivo;
    }

    fs::path carpeta;
    const idioma textos;
    std::vector<std::string> informes;
    informacion_general infoG;
    informacion_visualizacion infoV;
    informacion_construccion infoC;
    informacion_colores infoCol;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    servicios_ejecucion servicios;
    std::unique_ptr<ejecucion> ejec;
};

TEST_F(ConstruirReal, EjemploDeLaTraza) {
    // Goal p(Y,a) resolves with clause 1, renaming X to X1 and binding Y/f(a) and X1/a. The new
    // goal q(a) then succeeds with clause 2, so the tree has three nodes.
    ficheros("p(f(X),X) :- q(X).\nq(a).\n", ":- p(Y,a).\n");
    ASSERT_TRUE(ejec->construir());
    EXPECT_TRUE(informes.empty());
    ASSERT_EQ(infoG.numero_nodos, 3);
    EXPECT_EQ(recArbol.elemento(2)->sustitucion, "{Y/f(a),X1/a}");
    EXPECT_EQ(recArbol.elemento(3)->tipo_nodo, "exito");
    EXPECT_EQ(recProg.elemento(1)->texto, "1 p(f(X),X):-\n       q(X).");
    // The trace of node 2 is compared up to its first dashed line; after that, only the final
    // Sigma line of the unification steps is checked.
    const auto traza = traza_de_nodo(recArbol, recProg, 2, textos);
    ASSERT_TRUE(traza.has_value());
    EXPECT_EQ(traza->substr(0, traza->find("-----")),
              "Cláusula seleccionada: \n\n1 p(f(X1),X1):-\n       q(X1).\n\nObjetivo previo: p(Y,a).\n\n"
              "Formula atómica seleccionada: p(Y,a)\n\numg: {Y/f(a),X1/a}\n\nNuevo Objetivo: q(a).\n\n");
    EXPECT_NE(traza->find("           Sigma ={Y/f(a), X1/a}\n---------> Unifican\n\n"), std::string::npos);
}

TEST_F(ConstruirReal, FicheroAusenteDejaElArbolAnterior) {
    ficheros("p(a).\n", ":- p(X).\n");
    ASSERT_TRUE(ejec->construir());
    // Keeping the shared pointer lets the test prove the failed build left the same root record in
    // place.
    const auto antes = recArbol.compartido(1);
    fs::remove(carpeta / "objetivo.pl");
    EXPECT_FALSE(ejec->construir());
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(informes[0].rfind("No se ha encontrado \n\n", 0), 0u) << informes[0];
    EXPECT_EQ(recArbol.compartido(1), antes);
}

}  // namespace
}  // namespace quilvar

#endif
