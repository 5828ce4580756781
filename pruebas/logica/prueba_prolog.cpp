/*
 * Tests for the bridge to the Prolog system: reading text with leer_texto, writing with
 * escribir_q, evaluating, testing goals with probar and building terms with construir_univ. leer
 * reads one term and records a failed read without stopping the test. evaluar_texto evaluates an
 * expression and writes the result. The checks cover exact big integers, errors returned as
 * error_prolog with the system's error term, list conversion in both directions, reading of types
 * and names, round trips through the writer, and terms too deep for the bridge.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "logica/prolog.h"

namespace quilvar {
namespace {

termino leer(std::string_view texto) {
    const auto l = prolog::leer_texto(texto);
    EXPECT_TRUE(l.has_value()) << texto;
    // A failed read returns a default termino so that the test keeps running after the recorded
    // failure.
    return l ? l->t : termino{};
}

std::string evaluar_texto(std::string_view expresion) {
    // The "." is appended because leer_texto expects a full clause ending.
    return prolog::escribir_q(prolog::evaluar(leer(std::string(expresion) + ".")));
}

TEST(Evaluar, EnterosGrandesExactosYFlotantes) {
    std::string fact = "1";
    // The product 1*2*...*30 is 30!, which needs more than 64 bits, so the result must be a big
    // integer and not es_entero_pequeno.
    for (int i = 2; i <= 30; ++i) fact += "*" + std::to_string(i);
    const termino v = prolog::evaluar(leer(fact + "."));
    ASSERT_TRUE(v.es_entero());
    EXPECT_FALSE(v.es_entero_pequeno());
    EXPECT_EQ(v.texto_entero(), "265252859812191058636308480000000");
    // A big integer goes back into the system exactly as well.
    EXPECT_EQ(prolog::escribir_q(prolog::evaluar(termino::compuesto("-", {v, termino::de_entero(1)}))),
              "265252859812191058636308479999999");
    // "/" gives a float even on integers (3.5). "//" truncates (3). -7 mod 3 takes the sign of the
    // divisor (2). 1152921504606846975 is 2^60 − 1, so adding 1 leaves the inline integer range
    // above, and the negative case leaves it below.
    const std::vector<std::pair<const char*, const char*>> casos{
        {"2 + 3 * 4", "14"},          {"7 / 2", "3.5"},
        {"7 // 2", "3"},              {"-7 mod 3", "2"},
        {"2 ** 100", "1267650600228229401496703205376"},
        {"1152921504606846975 + 1", "1152921504606846976"},  // past the inline integers
        {"-1152921504606846976 - 1", "-1152921504606846977"},
        {"max(1, 2.0)", "2.0"},       {"abs(-3)", "3"},
    };
    for (const auto& [e, r] : casos) EXPECT_EQ(evaluar_texto(e), r) << e;
}

TEST(Evaluar, LosErroresVuelvenComoErrorProlog) {
    // Regular expressions are used because the context holds a fresh variable whose name the
    // system chooses (_\w*). For rdiv, only a mention of rational is required.
    const std::vector<std::pair<const char*, const char*>> casos{
        {"X + 1", R"(error\(instantiation_error,context\(system:\(is\)/2,_\w*\)\))"},
        {"foo + 1", R"(error\(type_error\(evaluable,foo/0\),.*)"},
        {"1 / 0", R"(error\(evaluation_error\(zero_divisor\),.*)"},
        {"1 rdiv 3", R"(.*rational.*)"},
    };
    for (const auto& [e, patron] : casos) {
        SCOPED_TRACE(e);
        try {
            (void)prolog::evaluar(leer(std::string(e) + "."));
            ADD_FAILURE() << "no error";
        } catch (const prolog::error_prolog& err) {
            // regex_match must match the whole message, not just a part of it.
            EXPECT_TRUE(std::regex_match(err.what(), std::regex(patron))) << err.what();
        }
    }
}

// Each text ends in its own "." because it is passed to leer as it stands.
TEST(Probar, ComparacionesYPruebasDeTipo) {
    const std::vector<std::pair<const char*, bool>> casos{
        {"1 < 2.", true},          {"2 =< 1.", false},         {"1 =:= 1.0.", true},
        {"atom(a).", true},        {"atom([]).", true},        {"var(X).", true},
        {"is_list([a, b]).", true}, {"is_list([a|T]).", false}, {"f(X) == f(X).", true},
        {"f(X) == f(Y).", false},  {"string(\"s\").", true},   {"integer(100000000000000000000).", true},
    };
    for (const auto& [t, esperado] : casos) EXPECT_EQ(prolog::probar(leer(t)), esperado) << t;
    // An unbound operand of a comparison raises an instantiation error rather than making probar
    // return false.
    try {
        (void)prolog::probar(leer("X > 1."));
        ADD_FAILURE() << "no error";
    } catch (const prolog::error_prolog& e) {
        EXPECT_TRUE(std::regex_match(e.what(), std::regex(R"(error\(instantiation_error,context\(system:\(>\)/2,_\w*\)\))")))
            << e.what();
    }
}

TEST(Listas, DeIdaYVuelta) {
    // Ours are "."/2 ending in the atom []; the system's are '[|]'/2 ending in its own [].
    const termino l = termino::lista(std::vector<termino>{termino::de_atomo("a"), termino::de_entero(1)});
    EXPECT_EQ(prolog::escribir_q(l), "[a,1]");
    EXPECT_TRUE(prolog::probar(termino::compuesto("is_list", {l})));
    // The project's own lista_vacia compares == with the [] read from text.
    EXPECT_TRUE(prolog::probar(termino::compuesto("==", {lista_vacia(), leer("[].")})));
    // Both [] and '[]' come back as the project's vacio atom. The unbound tail T is written in the
    // system's form, matched by _\w+.
    const termino hecho = prolog::construir_univ(leer("[f, [a, b|T], [], '[]', \"s\"]."));
    EXPECT_TRUE(std::regex_match(prolog::escribir_q(hecho), std::regex(R"(f\(\[a,b\|_\w+\],\[\],\[\],"s"\))")))
        << prolog::escribir_q(hecho);
    ASSERT_EQ(hecho.aridad(), 4u);
    const termino lista = hecho.argumento(0);
    ASSERT_TRUE(lista.es_functor(atomos::punto(), 2));
    EXPECT_TRUE(lista.argumento(1).es_functor(atomos::punto(), 2));
    EXPECT_TRUE(lista.argumento(1).argumento(1).es_variable());
    EXPECT_TRUE(hecho.argumento(1).es_atomo(atomos::vacio()));
    EXPECT_TRUE(hecho.argumento(2).es_atomo(atomos::vacio()));
    EXPECT_EQ(hecho.argumento(3).clase(), clase_termino::cadena);
    // A list read from text is ours as well, to the end.
    std::vector<termino> elementos;
    EXPECT_TRUE(elementos_lista(leer("p([1, 2, 3]).").argumento(0), elementos));
    EXPECT_EQ(elementos.size(), 3u);
    // A long list crosses both ways without recursion.
    std::vector<termino> muchos(300000, termino::de_atomo("x"));
    const termino larga = termino::lista(muchos);
    EXPECT_TRUE(prolog::probar(termino::compuesto("is_list", {larga})));
    const termino vuelta = prolog::construir_univ(termino::lista(std::vector<termino>{termino::de_atomo("g"), larga}));
    elementos.clear();
    EXPECT_TRUE(elementos_lista(vuelta.argumento(0), elementos));
    EXPECT_EQ(elementos.size(), muchos.size());
}

TEST(Lectura, TiposYNombres) {
    const auto l = prolog::leer_texto("p(X, _, Y, X, \"cad\", 'A b', 1.0, -3, 0'a, {x}, 'hello'(w)).");
    ASSERT_TRUE(l.has_value());
    // Only named variables are listed, each once and in order of first appearance: X and Y. The _
    // gets no entry.
    ASSERT_EQ(l->nombres.size(), 2u);
    EXPECT_EQ(l->nombres[0].nombre.texto(), "X");
    EXPECT_EQ(l->nombres[1].nombre.texto(), "Y");
    const auto a = l->t.argumentos();
    EXPECT_TRUE(a[0].mismo(a[3]));
    EXPECT_TRUE(a[1].es_variable());
    EXPECT_FALSE(a[1].mismo(a[0]));
    EXPECT_EQ(a[4].clase(), clase_termino::cadena);
    EXPECT_EQ(a[5].valor_atomo().texto(), "A b");
    EXPECT_EQ(a[6].clase(), clase_termino::flotante);
    EXPECT_EQ(a[7].valor_entero(), -3);
    // 0'a reads as the character code 97.
    EXPECT_EQ(a[8].valor_entero(), 97);
    EXPECT_TRUE(a[9].es_functor(atomos::llaves(), 1));
    // The unnamed variable is written in the system's own form.
    EXPECT_TRUE(std::regex_match(prolog::escribir_q(l->t, l->nombres),
                                 std::regex(R"(p\(X,_\w+,Y,X,"cad",'A b',1\.0,-3,97,\{x\},hello\(w\)\))")))
        << prolog::escribir_q(l->t, l->nombres);
    // Empty or comment-only text gives an empty optional, not an exception.
    EXPECT_FALSE(prolog::leer_texto("").has_value());
    EXPECT_FALSE(prolog::leer_texto("  % only a comment\n").has_value());
}

// Writing, reading back and writing again must give the same text. This covers prefix minus forms
// such as f(- 1) and - (1), and associativity such as 1-2-3 against 1-(2-3).
TEST(Lectura, IdaYVueltaPorElEscritor) {
    for (const char* texto : {"p(X,[a,b|T],\"s\",'hello world',-1.5e-7,'\\n',f(- 1),- (1),1-2-3,1-(2-3),a=b,[])",
                              "'hello'('World',[],'[]',{},'{}'(x),(a:-b,c;d->e),\\+a)"}) {
        const auto l = prolog::leer_texto(std::string(texto) + ".");
        ASSERT_TRUE(l.has_value()) << texto;
        const std::string escrito = prolog::escribir_q(l->t, l->nombres);
        const auto otra = prolog::leer_texto(escrito + ".");
        ASSERT_TRUE(otra.has_value()) << escrito;
        EXPECT_EQ(prolog::escribir_q(otra->t, otra->nombres), escrito);
    }
}

// Rationals and dicts have no term form here, so they raise error_prolog, while a plain syntax
// error raises error_sintaxis.
TEST(Lectura, ValoresSinLugarEnUnTerminoDanUnErrorClaro) {
    for (const char* texto : {"p(1r3).", "p(_{a:1}).", "p(X) :- X = point{x: 1}."}) {
        SCOPED_TRACE(texto);
        EXPECT_THROW((void)prolog::leer_texto(texto), prolog::error_prolog);
    }
    EXPECT_THROW((void)prolog::leer_texto("p(."), prolog::error_sintaxis);
}

TEST(Escritura, NombresQueNoSonDeVariableLosMuestraComoWriteq) {
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    const termino t = termino::compuesto("f", {x, y, x});
    const lista_nombres n{{internar("_["), x}, {internar("X12"), y}};
    // writeq itself quotes such a name; the display writer is the one that writes it bare.
    EXPECT_EQ(prolog::escribir_q(t, n), "f('$VAR'('_['),X12,'$VAR'('_['))");
    // A term deeper than the bridge takes is an error, not a crash.
    termino hondo = termino::de_atomo("a");
    // 100000 levels of nesting in the first argument. Both writing and evaluation must throw
    // instead of crashing.
    for (int i = 0; i < 100000; ++i) hondo = termino::compuesto("f", {hondo, x});
    EXPECT_THROW((void)prolog::escribir_q(hondo), prolog::error_prolog);
    EXPECT_THROW((void)prolog::evaluar(hondo), prolog::error_prolog);
}

}  // namespace
}  // namespace quilvar
