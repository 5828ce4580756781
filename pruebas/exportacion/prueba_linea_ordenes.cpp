/*
 * Tests the command-line runner. Most tests call ejecutar_ordenes in-process: wrong usage must
 * give status 2 with a usage text, load and build errors status 1 with their message. The example
 * is exported as text and JSON and matched against fixed output. The last test runs the built
 * executable through popen, because the message table is made once per process. Each fixture test
 * gets a fresh scratch folder, removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <cstdio>

#include "../carpeta_de_prueba.h"
#include "exportacion/linea_ordenes.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

// QUILVAR_RAIZ is the source root handed in by the build, where the bundled example files are.
const std::string ejemplo_programa = std::string(QUILVAR_RAIZ) + "/ejemplos/programa.pl";
const std::string ejemplo_objetivo = std::string(QUILVAR_RAIZ) + "/ejemplos/objetivo.pl";

struct resultado_orden {
    int estado;
    std::string out, err;
};

// Runs the command in-process with both streams captured as strings.
resultado_orden ejecutar(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int estado = ejecutar_ordenes(args, out, err);
    return {estado, out.str(), err.str()};
}

std::string leer(const fs::path& ruta) {
    std::ifstream f(ruta);
    // Reads the whole file; a file that cannot be opened reads as empty.
    return {std::istreambuf_iterator<char>(f), {}};
}

class LineaOrdenes : public ::testing::Test {
protected:
    void SetUp() override {
        carpeta = pruebas::carpeta_de_prueba("quilvar-cli");
    }
    void TearDown() override { fs::remove_all(carpeta); }
    fs::path escribir(const std::string& nombre, const std::string& texto) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the path is returned.
        std::ofstream(carpeta / nombre) << texto;
        return carpeta / nombre;
    }
    fs::path carpeta;
};

TEST(LeerOrdenes, UsoIncorrectoDaEstado2) {
    // Each case must be refused: missing goal, action or option value, --stats with --print, depth
    // 0, 101 or not a number, a cycles word other than si/no, a negative seed, an unknown export
    // extension, or an unknown option.
    const std::vector<std::vector<std::string>> casos = {
        {"--program", "p.pl"},
        {"--program", "p.pl", "--goal", "g.pl"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--print"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--depth", "0"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--depth", "101"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--depth", "x"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--cycles", "yes"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--seed", "-3"},
        {"--program", "p.pl", "--goal", "g.pl", "--export", "tree.doc"},
        {"--program", "p.pl", "--goal", "g.pl", "--stats", "--bogus"},
        {"--program"},
    };
    for (const auto& c : casos) {
        const auto r = ejecutar(c);
        EXPECT_EQ(r.estado, 2) << ::testing::PrintToString(c);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST(LeerOrdenes, ValoresPorDefectoYReglas) {
    std::string error;
    // The defaults: depth 10, search arriba, selection izquierda, cycle check off.
    auto o = leer_ordenes({"--program", "p", "--goal", "g", "--stats"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->construccion.profundidad, 10);
    EXPECT_EQ(o->construccion.reglas.busqueda, regla_busqueda::arriba);
    EXPECT_EQ(o->construccion.reglas.seleccion, regla_seleccion::izquierda);
    EXPECT_FALSE(o->construccion.reglas.ciclos);
    o = leer_ordenes({"--program", "p", "--goal", "g", "--stats", "--search", "abajo", "--select",
                      "derecha", "--cycles", "si", "--depth", "3", "--seed", "7"},
                     error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->construccion.profundidad, 3);
    EXPECT_EQ(o->construccion.reglas.busqueda, regla_busqueda::abajo);
    EXPECT_EQ(o->construccion.reglas.seleccion, regla_seleccion::derecha);
    EXPECT_TRUE(o->construccion.reglas.ciclos);
    EXPECT_EQ(o->semilla, 7u);
    // Any other word acts as the random rule.
    o = leer_ordenes({"--program", "p", "--goal", "g", "--stats", "--search", "x", "--select", "y"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->construccion.reglas.busqueda, regla_busqueda::indeterminada);
    EXPECT_EQ(o->construccion.reglas.seleccion, regla_seleccion::indeterminada);
}

TEST_F(LineaOrdenes, TextoDelEjemplo) {
    const auto salida = carpeta / "arbol.txt";
    const auto r = ejecutar({"--program", ejemplo_programa, "--goal", ejemplo_objetivo, "--export",
                             salida.string()});
    ASSERT_EQ(r.estado, 0) << r.err;
    // The text export lists the numbered clauses and a blank line, then one line per node,
    // indented two spaces per level, with its arc, unifier, resolvent and outcome; success lines
    // add the answer.
    EXPECT_EQ(leer(salida),
              "1 padre(ana,eva).\n"
              "2 padre(ana,luis).\n"
              "3 padre(luis,rosa).\n"
              "4 padre(luis,juan).\n"
              "5 abuelo(X,Z) :- padre(X,Y), padre(Y,Z).\n"
              "\n"
              "1) abuelo(ana,N)\n"
              "  2) cl(5) {X1/ana,Z1/N}  padre(ana,Y1), padre(Y1,N)\n"
              "    3) cl(1) {Y1/eva}  padre(eva,N)  fallo\n"
              "    4) cl(2) {Y1/luis}  padre(luis,N)\n"
              "      5) cl(3) {N/rosa}  exito {N/rosa}\n"
              "      6) cl(4) {N/juan}  exito {N/juan}\n");
}

TEST_F(LineaOrdenes, JsonDelEjemplo) {
    const auto salida = carpeta / "arbol.json";
    const auto r = ejecutar({"--program", ejemplo_programa, "--goal", ejemplo_objetivo, "--export",
                             salida.string()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const std::string json = leer(salida);
    // rfind at position 0 returning 0 checks that the JSON starts with this prefix.
    EXPECT_EQ(json.rfind("{\"program\": [{\"clause\": 1, \"head\": \"padre(ana,eva)\", \"body\": []}", 0), 0u);
    EXPECT_NE(json.find("{\"clause\": 5, \"head\": \"abuelo(X,Z)\", \"body\": [\"padre(X,Y)\", \"padre(Y,Z)\"]}"),
              std::string::npos);
    // The root has arc cl(0), parent goal x and answer {N/N}: each goal name bound to itself.
    EXPECT_NE(json.find("\"tree\": {\"number\": 1, \"offset\": 0.0, \"resolvent\": [\"abuelo(ana,N)\"], "
                        "\"unifier\": \"{}\", \"parent_goal\": \"x\", \"level\": 0, \"index\": 1, "
                        "\"arc\": \"cl(0)\", \"answer\": \"{N/N}\", \"outcome\": \"nodo\", \"children\": ["),
              std::string::npos);
    EXPECT_NE(json.find("{\"number\": 3, \"offset\": -0.5, \"resolvent\": [\"padre(eva,N)\"], "
                        "\"unifier\": \"{Y1/eva}\", \"parent_goal\": \"padre(ana,Y1)\", \"level\": 2, "
                        "\"index\": 1, \"arc\": \"cl(1)\", \"answer\": \"{N/N}\", \"outcome\": \"fallo\"}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"number\": 5, \"offset\": -0.5, \"resolvent\": [], \"unifier\": \"{N/rosa}\", "
                        "\"parent_goal\": \"padre(luis,N)\", \"level\": 3, \"index\": 1, \"arc\": \"cl(3)\", "
                        "\"answer\": \"{N/rosa}\", \"outcome\": \"exito\"}"),
              std::string::npos);
}

TEST_F(LineaOrdenes, CorteYCicloEnJson) {
    // p's first clause cuts, and q calls itself; the JSON must show an ac(1) arc, a corte leaf
    // referring to node 1 and a ciclica cycle referring to node 3.
    const auto p = escribir("p.pl", "p :- !.\np.\nq :- q.\n");
    const auto g = escribir("g.pl", ":- p, q.\n");
    const auto salida = carpeta / "a.json";
    const auto r = ejecutar({"--program", p.string(), "--goal", g.string(), "--export", salida.string()});
    ASSERT_EQ(r.estado, 0) << r.err;
    const std::string json = leer(salida);
    EXPECT_NE(json.find("\"arc\": \"ac(1)\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"outcome\": \"corte\", \"ref\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"outcome\": \"ciclo\", \"ref\": 3, \"cycle_kind\": \"ciclica\""), std::string::npos)
        << json;
}

TEST_F(LineaOrdenes, ErroresDeCargaDanEstado1ConElMensaje) {
    // p.pl has a syntax error on row 2, while bien.pl holds only its valid first clause.
    const auto p = escribir("p.pl", "p(X) :- X > 1.\nmal(.\n");
    const auto bien = escribir("bien.pl", "p(X) :- X > 1.\n");
    const auto g = escribir("g.pl", ":- p(Y).\n");
    auto r = ejecutar({"--program", (carpeta / "falta").string(), "--goal", g.string(), "--stats"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err, "No se ha encontrado \n\n" + (carpeta / "falta").string() + "\n");
    r = ejecutar({"--program", p.string(), "--goal", g.string(), "--stats"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.err.rfind("Error de sintexis en " + p.string() + "\n", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Fila : 2"), std::string::npos) << r.err;
    // Arithmetic on an unbound variable stops the build with the Prolog system's error.
    r = ejecutar({"--program", bien.string(), "--goal", g.string(), "--stats"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.err.find("instantiation_error"), std::string::npos) << r.err;
}

TEST_F(LineaOrdenes, EstadisticasYFicheroPrevioIntacto) {
    auto r = ejecutar({"--program", ejemplo_programa, "--goal", ejemplo_objetivo, "--stats"});
    ASSERT_EQ(r.estado, 0) << r.err;
    // With depth 2 the build stops at level 2, giving 4 nodes, no success and an incomplete tree.
    EXPECT_EQ(r.out.rfind("6 nodes, deepest level 3, complete, 2 successes, built in ", 0), 0u) << r.out;
    r = ejecutar({"--program", ejemplo_programa, "--goal", ejemplo_objetivo, "--stats", "--depth", "2"});
    EXPECT_EQ(r.out.rfind("4 nodes, deepest level 2, incomplete, 0 successes", 0), 0u) << r.out;

    // A failed build never touches the file it would have written.
    const auto previo = escribir("previo.json", "keep me");
    r = ejecutar({"--program", (carpeta / "falta").string(), "--goal", ejemplo_objetivo, "--export",
                  previo.string()});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(leer(previo), "keep me");
}

}  // namespace
}  // namespace quilvar

namespace quilvar {
namespace {

// The message table is made once per process, so --lang is tried on the executable itself.
struct salida_proceso {
    int estado;
    std::string texto;  // standard output and standard error together
};

salida_proceso ejecutar_quilvar(const std::string& argumentos) {
    // The executable path is quoted, and 2>&1 merges standard error into the pipe.
    const std::string orden = std::string("\"") + QUILVAR_EJECUTABLE + "\" " + argumentos + " 2>&1";
    FILE* tubo = popen(orden.c_str(), "r");
    std::string texto;
    char bloque[4096];
    while (const std::size_t n = std::fread(bloque, 1, sizeof bloque, tubo)) texto.append(bloque, n);
    const int estado = pclose(tubo);
    // WEXITSTATUS takes the exit code out of the status that pclose returns.
    return {WEXITSTATUS(estado), texto};
}

TEST(Ejecutable, IdiomaYTrazaDesdeLaLineaDeOrdenes) {
    const std::string ejemplo = "--program \"" + ejemplo_programa + "\" --goal \"" + ejemplo_objetivo + "\"";
    // With --lang en, the missing-file message comes out in English.
    auto r = ejecutar_quilvar("--program /nonexistent/p --goal \"" + ejemplo_objetivo + "\" --stats --lang en");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.texto, "Cannot find \n\n/nonexistent/p\n");

    // Without --lang, the trace of node 2 (the cl(5) arc) starts with the default language's
    // heading.
    r = ejecutar_quilvar(ejemplo + " --trace 2");
    EXPECT_EQ(r.estado, 0) << r.texto;
    EXPECT_EQ(r.texto.rfind("Cláusula seleccionada", 0), 0u) << r.texto;
    EXPECT_NE(r.texto.find("umg: {X1/ana,Z1/N}"), std::string::npos) << r.texto;
    EXPECT_NE(r.texto.find("---------> Unifican"), std::string::npos) << r.texto;

    // The root and a node that does not exist have no clause step.
    for (const char* n : {"1", "99"}) {
        // Node 1 is the root and node 99 does not exist, so both end with status 1 and the same
        // message.
        r = ejecutar_quilvar(ejemplo + " --trace " + n);
        EXPECT_EQ(r.estado, 1);
        EXPECT_EQ(r.texto, std::string("quilvar: node ") + n + " has no clause step to explain\n");
    }
}

}  // namespace
}  // namespace quilvar
