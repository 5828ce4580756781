/*
 * These tests check `unificasf`, which writes a step-by-step trace of how a clause head unifies
 * with the atom selected in a parent goal, and `traza_de_nodo`, which finds a node in a tree
 * `recorrido` and traces it. The `arco` helper builds a parent node and a child node linked
 * through `referencia_padre`, and `informacion_programa` gives a clause number, head and body. The
 * tests compare exact trace text, renaming of clause variables with the level, each kind of
 * failure, unparsable input that yields no trace, and a long list. All tests share one `idioma`
 * for the labels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "modelo/idioma.h"
#include "traza/unifica_sf.h"

namespace quilvar {
namespace {

// `getline` splits on '\n'. A final newline adds no empty last entry, and a last line with no
// newline is still kept.
std::vector<std::string> lineas(const std::string& texto) {
    std::vector<std::string> r;
    std::string l;
    std::istringstream in(texto);
    while (std::getline(in, l)) r.push_back(l);
    return r;
}

// A parent with the given resolvent and a child made from it by a clause at `nivel`.
struct arco {
    // The parent's resolvent goes in `padre->objetivo`, and the child reaches it through
    // `referencia_padre`.
    std::shared_ptr<informacion_arbol> padre = std::make_shared<informacion_arbol>();
    informacion_arbol hijo;
    // `clausula` is always 1 here, and `tipo` defaults to "nodo".
    arco(std::vector<std::string> resolvente_padre, std::string objetivo_padre, int nivel,
         std::vector<std::string> resolvente, std::string sustitucion, std::string tipo = "nodo") {
        padre->objetivo = std::move(resolvente_padre);
        hijo.referencia_padre = padre;
        hijo.objetivo_padre = std::move(objetivo_padre);
        hijo.nivel = nivel;
        hijo.objetivo = std::move(resolvente);
        hijo.sustitucion = std::move(sustitucion);
        hijo.tipo_nodo = std::move(tipo);
        hijo.clausula = 1;
    }
};

// A single `idioma` supplies the fixed labels used in every expected trace.
const idioma textos;

// The head `p(f(X),X)` at level 1 is printed as `p(f(X1),X1)`. E is the head and F the parent
// goal. Each iteration takes the first disagreement pair, binds its variable and applies the
// binding to both sides until they match.
TEST(Unificasf, EjemploCompleto) {
    const arco a({"p(Y,a)"}, "p(Y,a)", 1, {"q(a)"}, "{Y/f(a),X1/a}");
    const informacion_programa c(1, "p(f(X),X)", {"q(X)"});
    const std::string esperado =
        "Cláusula seleccionada: \n"
        "\n"
        "1 p(f(X1),X1):-\n"
        "       q(X1).\n"
        "\n"
        "Objetivo previo: p(Y,a).\n"
        "\n"
        "Formula atómica seleccionada: p(Y,a)\n"
        "\n"
        "umg: {Y/f(a),X1/a}\n"
        "\n"
        "Nuevo Objetivo: q(a).\n"
        "\n"
        "-----------------------------------------------------\n"
        "E0=p(f(X1),X1)\n"
        "F0=p(Y,a)\n"
        "\n"
        "Iteracion 1\n"
        "   Paso 1: Son distintos\n"
        "           E0=p(f(X1),X1)\n"
        "           F0=p(Y,a)\n"
        "   Paso 2: Par de discordancia D0={Y,f(X1)}\n"
        "   Paso 3: Variable y termino. OK\n"
        "   Paso 4: No hay occur check. OK\n"
        "   Paso 5: Sigma1={Y/f(X1)}\n"
        "           E1=p(f(X1),X1)\n"
        "           F1=p(f(X1),a)\n"
        "\n"
        "Iteracion 2\n"
        "   Paso 1: Son distintos\n"
        "           E1=p(f(X1),X1)\n"
        "           F1=p(f(X1),a)\n"
        "   Paso 2: Par de discordancia D1={X1,a}\n"
        "   Paso 3: Variable y termino. OK\n"
        "   Paso 4: No hay occur check. OK\n"
        "   Paso 5: Sigma2={X1/a}\n"
        "           E2=p(f(a),a)\n"
        "           F2=p(f(a),a)\n"
        "\n"
        "Iteracion 3\n"
        "   Paso 1: Son iguales\n"
        "           E2=p(f(a),a)\n"
        "           F2=p(f(a),a)\n"
        "           Sigma ={Y/f(a), X1/a}\n"
        "---------> Unifican\n"
        "\n";
    const auto traza = unificasf(a.hijo, c, textos);
    ASSERT_TRUE(traza.has_value());
    EXPECT_EQ(*traza, esperado);
    // The trace has 46 lines, and index 13 is the separator, 53 dashes wide.
    EXPECT_EQ(lineas(*traza).size(), 46u);
    EXPECT_EQ(std::string(53, '-'), lineas(*traza)[13]);
}

// The lines after E0 and F0 of the first iteration, for expressions given as head and goal.
struct caso_iteracion {
    std::string nombre;
    std::string cabeza;
    std::string objetivo_padre;
    std::vector<std::string> esperado;  // from line "Iteracion 1" to the blank line after it
};

// GoogleTest uses this to print a failing case by its name instead of its raw bytes.
void PrintTo(const caso_iteracion& c, std::ostream* os) { *os << c.nombre; }

class UnificasfIteracion : public ::testing::TestWithParam<caso_iteracion> {};

// The child is a failure node with an empty goal and substitution "{}", so only the head and the
// parent goal shape the iterations.
TEST_P(UnificasfIteracion, LineasDelCaso) {
    const auto& c = GetParam();
    const arco a({c.objetivo_padre}, c.objetivo_padre, 1, {}, "{}", "fallo");
    const auto traza = unificasf(a.hijo, informacion_programa(1, c.cabeza, {}), textos);
    ASSERT_TRUE(traza.has_value());
    const auto todas = lineas(*traza);
    // A fact is listed on one line, so the first iteration begins on line 17.
    ASSERT_GE(todas.size(), 16u);
    EXPECT_EQ(todas[13], todas.at(18).substr(11));
    // The expected lines run from index 16 to the end, including the final empty line.
    const std::vector<std::string> iteraciones(todas.begin() + 16, todas.end());
    EXPECT_EQ(iteraciones, c.esperado);
}

// In the occur-check case the head's X becomes X1, the same name the goal uses, so they are one
// variable. For different arities the disagreement pair is the whole pair of atoms. In the last
// case the head's Y becomes Y1, which is a different variable from the goal's Y0.
INSTANTIATE_TEST_SUITE_P(
    Casos, UnificasfIteracion,
    ::testing::Values(
        caso_iteracion{"iguales", "p(a)", "p(a)",
                       {"Iteracion 1", "   Paso 1: Son iguales", "           E0=p(a)", "           F0=p(a)",
                        "           Sigma ={}", "---------> Unifican", ""}},
        caso_iteracion{"constantes", "p(a)", "p(b)",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(a)", "           F0=p(b)",
                        "   Paso 2: Par de discordancia D0={a,b}",
                        "   Paso 3: No hay variable y termino: Constantes distintas {a,b}",
                        "---------> No unifican", ""}},
        caso_iteracion{"occur check, el mismo nombre es la misma variable", "p(X)", "p(f(X1))",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(X1)", "           F0=p(f(X1))",
                        "   Paso 2: Par de discordancia D0={X1,f(X1)}", "   Paso 3: Variable y termino. OK",
                        "   Paso 4: Hay occur check  {X1,f(X1)}", "--------> No unifican", ""}},
        caso_iteracion{"funtores distintos", "p(f(a))", "p(g(a))",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(f(a))", "           F0=p(g(a))",
                        "   Paso 2: Par de discordancia D0={f(a),g(a)}",
                        "   Paso 3: No hay variable y termino: Funtores distintos  {f(a),g(a)}",
                        "---------> No unifican", ""}},
        caso_iteracion{"constante y funtor", "p(a)", "p(f(b))",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(a)", "           F0=p(f(b))",
                        "   Paso 2: Par de discordancia D0={a,f(b)}",
                        "   Paso 3: No hay variable y termino: Constante y funtor {a,f(b)}",
                        "---------> No unifican", ""}},
        caso_iteracion{"funtor y constante tras un par igual", "p(b,f(b))", "p(b,a)",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(b,f(b))", "           F0=p(b,a)",
                        "   Paso 2: Par de discordancia D0={f(b),a}",
                        "   Paso 3: No hay variable y termino: Funtor y constante {f(b),a}",
                        "---------> No unifican", ""}},
        caso_iteracion{"dos variables", "p(X)", "p(Y)",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(X1)", "           F0=p(Y)",
                        "   Paso 2: Par de discordancia D0={X1,Y}", "   Paso 3: Variable y termino. OK",
                        "   Paso 4: No hay occur check. OK", "   Paso 5: Sigma1={X1/Y}", "           E1=p(Y)",
                        "           F1=p(Y)", "", "Iteracion 2", "   Paso 1: Son iguales", "           E1=p(Y)",
                        "           F1=p(Y)", "           Sigma ={X1/Y}", "---------> Unifican", ""}},
        caso_iteracion{"aridades distintas", "p(a)", "p(a,b)",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(a)", "           F0=p(a,b)",
                        "   Paso 2: Par de discordancia D0={p(a),p(a,b)}",
                        "   Paso 3: No hay variable y termino: Funtores distintos  {p(a),p(a,b)}",
                        "---------> No unifican", ""}},
        caso_iteracion{"la composicion reescribe las ligaduras anteriores", "p(X,Y)", "p(Y0,f(Y0))",
                       {"Iteracion 1", "   Paso 1: Son distintos", "           E0=p(X1,Y1)", "           F0=p(Y0,f(Y0))",
                        "   Paso 2: Par de discordancia D0={X1,Y0}", "   Paso 3: Variable y termino. OK",
                        "   Paso 4: No hay occur check. OK", "   Paso 5: Sigma1={X1/Y0}", "           E1=p(Y0,Y1)",
                        "           F1=p(Y0,f(Y0))", "", "Iteracion 2", "   Paso 1: Son distintos",
                        "           E1=p(Y0,Y1)", "           F1=p(Y0,f(Y0))",
                        "   Paso 2: Par de discordancia D1={Y1,f(Y0)}", "   Paso 3: Variable y termino. OK",
                        "   Paso 4: No hay occur check. OK", "   Paso 5: Sigma2={Y1/f(Y0)}",
                        "           E2=p(Y0,f(Y0))", "           F2=p(Y0,f(Y0))", "", "Iteracion 3",
                        "   Paso 1: Son iguales", "           E2=p(Y0,f(Y0))", "           F2=p(Y0,f(Y0))",
                        "           Sigma ={X1/Y0, Y1/f(Y0)}", "---------> Unifican", ""}}),
    [](const auto& info) {
        std::string n;
        // Each non-alphanumeric character becomes '_', because GoogleTest parameter names may
        // contain only letters, digits and underscores.
        for (char ch : info.param.nombre) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(Unificasf, ListadoDeLaClausulaYNivel) {
    // The same clause at levels 1 and 3, a fact, an anonymous variable, and a success node.
    const informacion_programa regla(2, "p(X,_A)", {"q(X)", "r(_A,Z)"});
    // At level 1 the head's X and _A become X1 and _A1, and the body's Z becomes Z1.
    const arco nivel1({"p(a,b)", "s"}, "p(a,b)", 1, {"q(a)", "r(b,Z1)", "s"}, "{X1/a,_A1/b}");
    const arco nivel3({"p(a,b)"}, "p(a,b)", 3, {"q(a)", "r(b,Z3)"}, "{X3/a,_A3/b}");
    const auto t1 = lineas(*unificasf(nivel1.hijo, regla, textos));
    const auto t3 = lineas(*unificasf(nivel3.hijo, regla, textos));
    // A rule is listed as the clause number and head ending in ":-", then each body goal indented
    // 7 spaces, with commas between goals and a period after the last.
    EXPECT_EQ(std::vector<std::string>(t1.begin() + 2, t1.begin() + 5),
              (std::vector<std::string>{"2 p(X1,_A1):-", "       q(X1),", "       r(_A1,Z1)."}));
    EXPECT_EQ(t3[2], "2 p(X3,_A3):-");
    // The `+ 1` accounts for the second body line, which pushes every later line down by one
    // compared with a single-goal body.
    EXPECT_EQ(t1[5 + 1], "Objetivo previo: p(a,b), s.");
    EXPECT_EQ(t1[11 + 1], "Nuevo Objetivo: q(a), r(b,Z1), s.");

    const arco hecho({"p(a)"}, "p(a)", 1, {}, "{}", "exito");
    // A fact is listed on one line ending in "." and followed by a blank line, and an empty new
    // goal prints the label with nothing after it.
    const auto th = lineas(*unificasf(hecho.hijo, informacion_programa(3, "p(a)", {}), textos));
    EXPECT_EQ(th[2], "3 p(a).");
    EXPECT_EQ(th[3], "");
    EXPECT_EQ(th[10], "Nuevo Objetivo: ");
}

TEST(Unificasf, UnaVariableAnonimaEnElTextoDeLaCabeza) {
    // A head text with _ (not named by the loader) gets _A and the level, as the loader would.
    const arco a({"p(b)"}, "p(b)", 2, {}, "{_A2/b}", "exito");
    const auto t = lineas(*unificasf(a.hijo, informacion_programa(1, "p(_)", {}), textos));
    EXPECT_EQ(t[2], "1 p(_A2).");
    EXPECT_EQ(t[13], "E0=p(_A2)");
}

TEST(Unificasf, TextosQueNoSeLeenNoDanTraza) {
    const std::vector<std::pair<std::string, std::string>> malos{
        {"p(X", "p(a)"}, {"p(a)", "p(a"}, {"", "p(a)"}, {"p(a)", ""}, {"p(a)", "p(a) q"}};
    for (const auto& [cabeza, objetivo] : malos) {
        const arco a({"p(a)"}, objetivo, 1, {}, "{}", "exito");
        EXPECT_FALSE(unificasf(a.hijo, informacion_programa(1, cabeza, {}), textos).has_value()) << cabeza << " / " << objetivo;
    }
    // This node has no `referencia_padre`, so there is no parent goal to trace against.
    informacion_arbol raiz;
    raiz.objetivo_padre = "x";
    EXPECT_FALSE(unificasf(raiz, informacion_programa(1, "p", {}), textos).has_value());
}

TEST(Unificasf, ListaLargaSinDesbordar) {
    // The disagreement walk keeps its own stack: a long list differs only in its last element.
    std::string e = "p([", f = "p([";
    // 20000 elements give a deeply nested list, so a recursive walk could run out of stack.
    for (int i = 0; i < 20000; ++i) {
        e += "a,";
        f += "a,";
    }
    e += "b])";
    f += "c])";
    const arco a({f}, f, 1, {}, "{}", "fallo");
    const auto t = unificasf(a.hijo, informacion_programa(1, e, {}), textos);
    ASSERT_TRUE(t.has_value());
    EXPECT_NE(t->find("Constantes distintas {b,c}"), std::string::npos);
}

// Only node 2 yields a trace. Node 1 is the root, node 3 has clause 0 (a built-in step), node 4 is
// pruned, node 5 names a clause the one-clause program lacks, and nodes 0 and 6 are not in the
// tree.
TEST(TrazaDeNodo, SoloArcosDeClausulas) {
    recorrido<informacion_arbol> arbol;
    recorrido<informacion_programa> programa;
    auto raiz = std::make_shared<informacion_arbol>();
    raiz->numero_nodo = 1;
    raiz->objetivo = {"p(Y,a)"};
    raiz->tipo_nodo = "nodo";
    arbol.insertar_ultimo(raiz);
    auto hacer = [&](int numero, int clausula, std::string tipo) {
        auto n = std::make_shared<informacion_arbol>();
        n->numero_nodo = numero;
        n->referencia_padre = raiz;
        n->objetivo_padre = "p(Y,a)";
        n->nivel = 1;
        n->clausula = clausula;
        n->tipo_nodo = std::move(tipo);
        n->sustitucion = "{}";
        arbol.insertar_ultimo(n);
    };
    hacer(2, 1, "exito");
    hacer(3, 0, "exito");   // a built-in step
    hacer(4, 1, "corte");   // pruned
    hacer(5, 7, "fallo");   // a clause the program does not have
    programa.insertar_ultimo(std::make_shared<informacion_programa>(1, "p(f(X),X)", std::vector<std::string>{}));
    EXPECT_TRUE(traza_de_nodo(arbol, programa, 2, textos).has_value());
    for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 6u}) EXPECT_FALSE(traza_de_nodo(arbol, programa, n, textos).has_value()) << n;
}

}  // namespace
}  // namespace quilvar
