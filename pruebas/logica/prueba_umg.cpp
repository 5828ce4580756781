/*
 * Tests for unification and substitutions: umg, aplicar, subst, composicion, iguales, no_aparece
 * and the free-variable collectors. leer_par reads "A = B" as one clause, so both sides share
 * variables and one name list. texto_sustitucion prints a substitution as a list of
 * (Variable,Value) pairs, or "no" when there is none. A parameterized suite checks each expected
 * unifier and its solved form. Further tests cover sharing in subst, composition rewriting earlier
 * bindings, and terms a million levels deep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logica/prolog.h"
#include "logica/umg.h"

namespace quilvar {
namespace {

// Reads "A = B" so that both sides share the names of their variables.
struct par_leido {
    termino a, b;
    lista_nombres nombres;
};
par_leido leer_par(std::string_view texto) {
    const auto l = prolog::leer_texto(std::string(texto) + ".");
    EXPECT_TRUE(l.has_value());
    // Arguments 0 and 1 of =/2 are the two sides.
    return {l->t.argumento(0), l->t.argumento(1), l->nombres};
}

std::string texto_sustitucion(const std::optional<sustitucion>& s, const lista_nombres& n) {
    if (!s) return "no";
    std::vector<termino> pares;
    // Each binding is built as ','/2 so that the written list shows pairs like (X,a).
    for (const auto& l : *s) pares.push_back(termino::compuesto(",", {l.variable, l.valor}));
    return prolog::escribir_q(termino::lista(pares), n);
}

struct caso_umg {
    const char* par;
    const char* esperado;
};

class Umg : public ::testing::TestWithParam<caso_umg> {};

TEST_P(Umg, UnificadorMasGeneral) {
    const auto p = leer_par(GetParam().par);
    const auto s = umg(p.a, p.b);
    EXPECT_EQ(texto_sustitucion(s, p.nombres), GetParam().esperado);
    if (s) {
        // The unifier makes both sides identical, and it is in solved form.
        EXPECT_TRUE(iguales(aplicar(*s, p.a), aplicar(*s, p.b)));
        // Solved form: no bound variable occurs in any bound value, so a single application of the
        // substitution is enough.
        for (const auto& l : *s) {
            for (const auto& m : *s) EXPECT_TRUE(no_aparece(l.variable, m.valor));
        }
    }
}

// The left variable is the one bound, so X = Y gives (X,Y). 1 = 1.0 fails, since unification is
// not numeric equality. X = f(X) fails the occurs check. In p(X, Y) = p(Y, a), X is first bound to
// Y, then Y to a, and the earlier binding is rewritten to (X,a). f(X, Y) = f(Y, X) needs only one
// pair.
INSTANTIATE_TEST_SUITE_P(
    Casos, Umg,
    ::testing::Values(caso_umg{"a = a", "[]"}, caso_umg{"X = X", "[]"}, caso_umg{"1 = 1.0", "no"},
                      caso_umg{"X = Y", "[(X,Y)]"}, caso_umg{"Y = X", "[(Y,X)]"},
                      caso_umg{"f(X, b) = f(a, Y)", "[(X,a),(Y,b)]"},
                      caso_umg{"p(X, Y) = p(Y, a)", "[(X,a),(Y,a)]"},
                      caso_umg{"X = f(X)", "no"}, caso_umg{"f(X, X) = f(Y, g(Y))", "no"},
                      caso_umg{"f(a) = f(a, b)", "no"}, caso_umg{"f(a) = g(a)", "no"},
                      caso_umg{"f(a, X) = f(b, c)", "no"},
                      caso_umg{"[X, b] = [a, Y]", "[(X,a),(Y,b)]"},
                      caso_umg{"[a] = [a, b]", "no"},
                      caso_umg{"f(X, Y, Z) = f(Y, Z, a)", "[(X,a),(Y,a),(Z,a)]"},
                      caso_umg{"f(g(X), X) = f(Y, a)", "[(Y,g(a)),(X,a)]"},
                      caso_umg{"\"ab\" = \"ab\"", "[]"}, caso_umg{"\"ab\" = ab", "no"},
                      caso_umg{"100000000000000000000 = 100000000000000000000", "[]"},
                      caso_umg{"100000000000000000000 = 100000000000000000001", "no"},
                      caso_umg{"f(X, a) = f(g(Y), Y)", "[(X,g(a)),(Y,a)]"},
                      caso_umg{"f(X, Y) = f(Y, X)", "[(X,Y)]"},
                      caso_umg{"g(X, f(X)) = g(f(Y), Y)", "no"}));

TEST(Subst, ReemplazaCadaAparicionYComparteLoIntacto) {
    const auto p = leer_par("X = f(X, g(Y, X), h(a))");
    const termino t = termino::de_atomo("c");
    // X is replaced by c in the right-hand side.
    const termino r = subst(p.a, t, p.b);
    EXPECT_EQ(prolog::escribir_q(r, p.nombres), "f(c,g(Y,c),h(a))");
    // The subterm without X is the very same cell, not a copy.
    EXPECT_TRUE(r.argumento(2).mismo(p.b.argumento(2)));
    EXPECT_TRUE(subst(p.a, t, p.b.argumento(2)).mismo(p.b.argumento(2)));
}

TEST(Composicion, ReescribeLasLigadurasAnteriores) {
    const auto p = leer_par("f(X, Y) = g(Z)");
    const termino x = p.a.argumento(0), y = p.a.argumento(1), z = p.b.argumento(0);
    // The substitution starts as X → h(Y,Z). Adding Y → b turns it into h(b,Z), and adding Z → 1
    // turns it into h(b,1). Each new binding is applied to the values already present.
    sustitucion s{{x, termino::compuesto("h", {y, z})}};
    composicion(s, {y, termino::de_atomo("b")});
    composicion(s, {z, termino::de_entero(1)});
    EXPECT_EQ(texto_sustitucion(s, p.nombres), "[(X,h(b,1)),(Y,b),(Z,1)]");
}

// Terms far deeper than the C stack allows: the engine can build them by unification.
TEST(TerminosProfundos, SinRecursionEnLaPila) {
    constexpr int n = 1000000;
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    // a nests x at the bottom with k as every second argument, while b nests fin with y as every
    // second argument.
    termino a = x, b = termino::de_atomo("fin");
    for (int i = 0; i < n; ++i) {
        a = termino::compuesto("f", {a, termino::de_atomo("k")});  // nested in the first argument
        b = termino::compuesto("f", {b, y});
    }
    EXPECT_FALSE(iguales(a, b));
    EXPECT_TRUE(iguales(a, a));
    EXPECT_FALSE(no_aparece(x, a));
    EXPECT_TRUE(no_aparece(y, a));
    const auto s = umg(a, b);
    ASSERT_TRUE(s.has_value());
    // The two bindings are x → fin and y → k. The million occurrences of y all agree on the same
    // value.
    EXPECT_EQ(s->size(), 2u);
    const termino a2 = aplicar(*s, a);
    EXPECT_TRUE(iguales(a2, aplicar(*s, b)));
    // f(a, k) is one level deeper than a, so at the bottom x meets f(x, k) and the occurs check
    // fails.
    EXPECT_FALSE(umg(a, termino::compuesto("f", {a, termino::de_atomo("k")})).has_value());
    std::vector<termino> libres;
    anadir_variables_libres(b, libres);
    // b's only variable is y, counted once despite a million occurrences.
    EXPECT_EQ(libres.size(), 1u);
}

TEST(TerminosProfundos, ListasLargasDeVariables) {
    constexpr int n = 20000;
    std::vector<termino> xs, ys;
    for (int i = 0; i < n; ++i) {
        xs.push_back(termino::variable_nueva());
        ys.push_back(termino::de_entero(i));
    }
    const termino a = termino::lista(xs), b = termino::lista(ys);
    // Listing a twice still gives n variables: each is collected only once.
    EXPECT_EQ(variables_libres(std::vector<termino>{a, a}).size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(no_aparece(termino::variable_nueva(), a));
    sustitucion s;
    for (int i = 0; i < n; ++i) s.push_back({xs[i], ys[i]});
    EXPECT_TRUE(iguales(aplicar(s, a), b));
}

}  // namespace
}  // namespace quilvar
