/*
 * These tests drive the SLD tree builder through `construir_desde_textos` and `resolver` and check
 * how it fails and what it builds. Prolog errors from built-ins arrive as `prolog::error_prolog`,
 * missing files as `error_mensaje`, an exhausted memory budget as `error_memoria`, and a
 * `progreso` callback that returns false as `error_cancelado`. The random rules are checked by
 * replaying the expected draws after `sembrar_azar`. Other tests check output order, the variable
 * names each node keeps, and cycle marking. Several tests share the `binario` program.
 */
#include <gtest/gtest.h>

#include <random>

#include "impresion.h"
#include "logica/mensajes.h"
#include "logica/prolog.h"

namespace quilvar {
namespace {

using prueba::construir_desde_textos;

// The test matches `texto` with `find`, so any substring of the error message passes.
struct caso_error {
    const char* objetivo;
    const char* texto;  // a part of the Prolog system's written error
};

TEST(MotorErrores, UnErrorDeUnaPrimitivaDetieneLaConstruccionConElTextoDeProlog) {
    // Each goal either leaves a variable unbound where a value is needed, gives `=..` a partial
    // list, a non-list tail or an empty list, or puts an atom into arithmetic.
    const caso_error casos[] = {
        {":- X is Y + 1.", "instantiation_error"},
        {":- X > 1.", "instantiation_error"},
        {":- X.", "instantiation_error"},
        {":- p(Y), X.", "instantiation_error"},
        {":- call(X).", "instantiation_error"},
        {":- X =.. [f|T].", "instantiation_error"},
        {":- X =.. [f|a].", "type_error"},
        {":- X =.. [].", "domain_error"},
        {":- X is foo + 1.", "type_error"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.objetivo);
        try {
            (void)construir_desde_textos("p(a).\n", c.objetivo, {});
            // This is reached only when construction returns normally; an exception of another
            // type escapes the catch and also fails the test.
            ADD_FAILURE() << "no error";
        } catch (const prolog::error_prolog& e) {
            EXPECT_NE(std::string(e.what()).find(c.texto), std::string::npos) << e.what();
        }
    }
}

TEST(MotorErrores, FicherosQueFaltanSeNombranEnElMensaje) {
    opciones_construccion o;
    // Both paths are missing, but the message must carry only the goal path as its single
    // argument.
    try {
        (void)resolver("/no/existe/objetivo", "/no/existe/programa", o);
        ADD_FAILURE() << "no error";
    } catch (const error_mensaje& e) {
        EXPECT_EQ(e.clave, "error_nombre_fichero");
        EXPECT_EQ(e.argumentos, std::vector<std::string>{"/no/existe/objetivo"});
    }
    // A goal text of `p.` with no `:-` is also rejected with `error_mensaje` instead of building a
    // tree.
    EXPECT_THROW((void)construir_desde_textos("p.\n", "p.\n", o), error_mensaje);
}

// An exponential tree with a deep bound: only the budget stops it.
constexpr const char* binario = "bin(0).\nbin(s(X)) :- bin(X).\nbin(s(X)) :- bin(X).\n";

TEST(MotorLimites, PasadoElPresupuestoLaConstruccionSeDetiene) {
    opciones_construccion o;
    // With depth 100 the tree could hold about 2^100 nodes, so the 16 MiB budget (16 << 20 =
    // 16,777,216 bytes) must be what stops it.
    o.profundidad = 100;
    o.presupuesto_memoria = 16u << 20;
    EXPECT_THROW((void)construir_desde_textos(binario, ":- bin(X).", o), error_memoria);
}

TEST(MotorLimites, ElProgresoVeCuentasCrecientesYPuedeCancelar) {
    opciones_construccion o;
    o.profundidad = 100;
    std::vector<std::size_t> vistas;
    // The callback returns true after the first and second counts (size 1 and 2) and false after
    // the third, so exactly three counts are recorded before cancellation.
    o.progreso = [&](std::size_t n) {
        vistas.push_back(n);
        return vistas.size() < 3;
    };
    EXPECT_THROW((void)construir_desde_textos(binario, ":- bin(X).", o), error_cancelado);
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_LT(vistas[0], vistas[1]);
    EXPECT_LT(vistas[1], vistas[2]);
}

TEST(MotorLimites, ElArbolCompletoCuentaSusNodos) {
    opciones_construccion o;
    o.profundidad = 4;
    // All three clause heads unify with `bin(X)` while X is unbound, so each expanded node gets
    // three children.
    const auto arbol = construir_desde_textos(binario, ":- bin(X).", o);
    // Each of the 1 + 2 + 4 + 8 expanded nodes has three children.
    EXPECT_EQ(arbol.numero_nodos, 1u + 3u * 15u);
}

// The rules draw once for the selected literal, then once per candidate for the shuffle.
TEST(MotorAzar, SorteosEnElOrdenDeSeleccionYBarajado) {
    opciones_construccion o;
    o.profundidad = 1;
    o.reglas.seleccion = regla_seleccion::indeterminada;
    o.reglas.busqueda = regla_busqueda::indeterminada;
    bool vista_b = false;
    // The expected draws are replayed with the same generator type, seed and distribution, so the
    // test passes only if the engine draws in exactly this way after `sembrar_azar`.
    for (std::uint64_t semilla = 1; semilla <= 12; ++semilla) {
        SCOPED_TRACE(semilla);
        std::mt19937_64 g(semilla);
        const auto sorteo = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(g);
        };
        // `indice` is the 1-based position of the selected literal in `[a, b]`: 1 picks `a`
        // (clause 1 only), 2 picks `b` (clauses 2, 3, 4 in program order).
        const std::size_t indice = sorteo(2) + 1;
        std::vector<int> clausulas = indice == 1 ? std::vector<int>{1} : std::vector<int>{2, 3, 4};
        std::vector<int> esperadas;
        // Each round draws an index into the remaining candidates and removes that candidate; for
        // {2,3,4}, draws 1, 0, 0 give 3, 2, 4.
        while (!clausulas.empty()) {
            const std::size_t i = sorteo(clausulas.size());
            esperadas.push_back(clausulas[i]);
            clausulas.erase(clausulas.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Without at least one seed that selects `b`, the three-candidate shuffle would never be
        // checked.
        vista_b = vista_b || indice == 2;

        sembrar_azar(semilla);
        const auto arbol = construir_desde_textos("a.\nb :- x.\nb :- y.\nb :- z.\n", ":- a, b.", o);
        EXPECT_EQ(arbol.raiz->indice, static_cast<int>(indice));
        std::vector<int> obtenidas;
        // `arco_numero` records which clause produced each child, so this list is the order in
        // which the clauses were tried.
        for (const nodo_sld* h : arbol.raiz->hijos) obtenidas.push_back(h->arco_numero);
        EXPECT_EQ(obtenidas, esperadas);
    }
    EXPECT_TRUE(vista_b);
}

TEST(MotorAzar, LaMismaSemillaDaElMismoArbol) {
    opciones_construccion o;
    o.profundidad = 6;
    o.reglas.seleccion = regla_seleccion::indeterminada;
    o.reglas.busqueda = regla_busqueda::indeterminada;
    const char* programa = "p(X, Y) :- q(X), q(Y), p(Y, X).\np(a, b).\nq(a).\nq(b).\nq(c).\n";
    // The seed is reset before each build, so two equal printed trees mean the draws depend only
    // on the seed.
    sembrar_azar(77);
    const auto uno = prueba::imprimir_arbol(construir_desde_textos(programa, ":- p(A, B), q(A).", o));
    sembrar_azar(77);
    const auto otro = prueba::imprimir_arbol(construir_desde_textos(programa, ":- p(A, B), q(A).", o));
    EXPECT_EQ(uno, otro);
}

TEST(MotorSalida, LasSalidasSiguenElOrdenDeConstruccion) {
    const struct {
        regla_busqueda busqueda;
        const char* esperado;
    } casos[] = {{regla_busqueda::arriba, "1\n2\n"}, {regla_busqueda::abajo, "2\n1\n"}};
    for (const auto& c : casos) {
        opciones_construccion o;
        o.reglas.busqueda = c.busqueda;
        testing::internal::CaptureStdout();
        const auto arbol = construir_desde_textos("p(1).\np(2).\n", ":- p(X), write(X), nl.", o);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.esperado);
        // Each of the two branches goes through `[write(X), nl]`, then `[nl]`, then the empty
        // goal, so there are 1 + 2×3 = 7 nodes.
        EXPECT_EQ(arbol.numero_nodos, 7u);
    }
}

std::string nombres(const nodo_sld& n) {
    std::string r;
    // Each name is followed by one space, so a node with no names yields an empty string.
    for (const auto& e : n.nombres) r += std::string(e.nombre.texto()) + " ";
    return r;
}

TEST(MotorNombres, CadaHijoGuardaLosNombresQueSusTextosMuestran) {
    const auto app = construir_desde_textos(
        "app([], L, L).\napp([H|T], L, [H|R]) :- app(T, L, R).\n", ":- app(X, Y, [a]).", {});
    // The second child comes from the recursive clause, whose variables are renamed with suffix 1.
    const nodo_sld& n3 = *app.raiz->hijos[1];
    EXPECT_EQ(nombres(n3), "X Y H1 T1 L1 R1 ");
    // H1, L1 and R1 vanished in the step to node 4.
    EXPECT_EQ(nombres(*n3.hijos[0]), "X Y T1 L2 ");

    const auto libre = construir_desde_textos("p(Z, Z).\n", ":- p(X, Y).", {});
    // Only Z is renamed (Z1); the goal's X and Y keep their names.
    EXPECT_EQ(nombres(*libre.raiz->hijos[0]), "X Y Z1 ");

    // Built-in and cut children keep their parent's names and answer.
    const auto prim = construir_desde_textos("p(X) :- q(X, W), !, X > 0.\nq(1, _).\n",
                                             ":- p(A), A < 5.", {});
    const nodo_sld* n = prim.raiz->hijos[0]->hijos[0];  // [!, 1 > 0, 1 < 5]
    ASSERT_EQ(n->hijos.size(), 1u);
    // Equal `data()` pointers mean the child shares its parent's name storage instead of holding
    // its own list.
    EXPECT_EQ(n->hijos[0]->nombres.data(), n->nombres.data());
    EXPECT_TRUE(n->hijos[0]->unificador.empty());  // so its answer is its parent's
    EXPECT_EQ(nombres(*n), "A W1 _A2 ");  // X1 is gone: A took its place
}

TEST(MotorCiclos, ConElInterruptorUnArbolQueSeRepiteQuedaPequeno) {
    opciones_construccion o;
    o.profundidad = 20;
    o.reglas.ciclos = true;
    const auto arbol = construir_desde_textos(binario, ":- bin(X).", o);
    // Level 1 repeats itself once; below, each level's second branch repeats its first.
    EXPECT_LT(arbol.numero_nodos, 100u);
    // The third child uses the second recursive clause, so its resolvent repeats the one of the
    // second child; `referencia` must point to that node's number.
    const nodo_sld& segundo = *arbol.raiz->hijos[2];
    EXPECT_EQ(segundo.resultado, resultado_nodo::ciclo);
    EXPECT_EQ(segundo.ciclo, tipo_ciclo::repetida);
    EXPECT_EQ(segundo.referencia, arbol.raiz->hijos[1]->numero);
}

}  // namespace
}  // namespace quilvar
