/*
 * Checks sustituir_variables_sld, which turns a tree of nodo_sld records into flat nodes with
 * texts, and sustituir_variables_hbv, which turns tokenised clauses into head and body texts. The
 * ArbolApp fixture builds by hand the four-node tree for app(X,Y,[a]) and owns every object its
 * records point at. The tests check the preorder output, copied leaf fields, errors on malformed
 * records, clause texts, and a 100000-node chain.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "logica/a_atomico.h"
#include "logica/almacen.h"
#include "logica/estr_sv.h"
#include "logica/hbvs.h"
#include "logica/prolog.h"

namespace quilvar {
namespace {

termino A(std::string_view s) { return termino::de_atomo(s); }
termino C(std::string_view f, std::initializer_list<termino> args) {
    return termino::compuesto(f, args);
}
// L builds a list whose tail defaults to [].
termino L(std::initializer_list<termino> elementos, termino cola = lista_vacia()) {
    return termino::lista(std::vector<termino>(elementos), cola);
}

// Joins texts with | inside brackets: {"a","b"} gives "[a|b]", and an empty vector gives "[]".
std::string unir(const std::vector<std::string>& textos) {
    std::string s = "[";
    for (std::size_t i = 0; i < textos.size(); ++i) s += (i ? "|" : "") + textos[i];
    return s + "]";
}

// The records of the app example, made by hand: the engine's records hold spans, so the
// fixture keeps what they point at.
class ArbolApp : public ::testing::Test {
protected:
    // m_almacen is declared before m_ambito, so the store exists before the scope built over it.
    // The variables used in the body are already set when the body runs.
    ArbolApp() : m_ambito(m_almacen) {
        const lista_nombres objetivo{{internar("X"), x}, {internar("Y"), y}};
        // Node names grow with depth: nivel1 adds the first clause's variables, and nivel2 adds L2
        // as well.
        lista_nombres nivel1 = objetivo;
        for (auto [n, v] : {std::pair{"H1", h1}, {"T1", t1}, {"L1", l1}, {"R1", r1}}) {
            nivel1.push_back({internar(n), v});
        }
        lista_nombres nivel2 = nivel1;
        nivel2.push_back({internar("L2"), l2});

        // No answers: each is the parent's updated by the node's unifier, and the texts below
        // check that the conversion composes them along the branch.
        nodo(1, {C("app", {x, y, L({A("a")})})}, {}, A("x"), 0, objetivo);
        nodo(2, {}, {{x, lista_vacia()}, {l1, L({A("a")})}, {y, L({A("a")})}},
             C("app", {x, y, L({A("a")})}), 1, nivel1);
        nodo(3, {C("app", {t1, y, lista_vacia()})},
             {{x, L({A("a")}, t1)}, {l1, y}, {h1, A("a")}, {r1, lista_vacia()}},
             C("app", {x, y, L({A("a")})}), 1, nivel1);
        nodo(4, {}, {{t1, lista_vacia()}, {l2, lista_vacia()}, {y, lista_vacia()}},
             C("app", {t1, y, lista_vacia()}), 2, nivel2);
        // The arc numbers are set after all nodes exist, because nodo() does not take them.
        m_nodos[0].arco_numero = 0;
        m_nodos[1].arco_numero = 1;
        m_nodos[2].arco_numero = 2;
        m_nodos[3].arco_numero = 1;
        // Nodes 2 and 4 succeed, and hijos() then marks the records at indices 0 and 2 as inner
        // nodes.
        m_nodos[1].resultado = m_nodos[3].resultado = resultado_nodo::exito;
        hijos(0, {1, 2});
        hijos(2, {3});
    }

    // Each record holds spans into the deques. emplace_back on a deque keeps earlier elements in
    // place, so spans and child pointers already handed out stay valid.
    void nodo(int numero, std::vector<termino> resolvente, sustitucion unificador, termino padre,
              int nivel, lista_nombres nombres) {
        nodo_sld& n = m_nodos.emplace_back();
        n.numero = numero;
        n.resolvente = m_terminos.emplace_back(std::move(resolvente));
        n.unificador = m_sustituciones.emplace_back(std::move(unificador));
        n.objetivo_padre = padre;
        n.nivel = nivel;
        n.indice = 1;
        n.arco = tipo_arco::clausula;
        n.nombres = m_nombres.emplace_back(std::move(nombres));
        n.resultado = resultado_nodo::fallo;
    }
    // Stores the child pointers in a new list, points the parent's span at it, and marks the
    // parent as an inner node.
    void hijos(std::size_t padre, std::initializer_list<std::size_t> indices) {
        auto& h = m_hijos.emplace_back();
        for (const std::size_t i : indices) h.push_back(&m_nodos[i]);
        m_nodos[padre].hijos = h;
        m_nodos[padre].resultado = resultado_nodo::nodo;
    }

    almacen m_almacen;
    ambito_almacen m_ambito;
    const termino x = termino::variable_nueva(), y = termino::variable_nueva();
    const termino h1 = termino::variable_nueva(), t1 = termino::variable_nueva();
    const termino l1 = termino::variable_nueva(), r1 = termino::variable_nueva();
    const termino l2 = termino::variable_nueva();
    std::deque<nodo_sld> m_nodos;
    std::deque<std::vector<termino>> m_terminos;
    std::deque<sustitucion> m_sustituciones;
    std::deque<lista_nombres> m_nombres;
    std::deque<std::vector<nodo_sld*>> m_hijos;
};

TEST_F(ArbolApp, NodosEnPreordenConSusTextos) {
    const std::vector<double> desplazamientos{0.0, -1.5, 1.5, 0.25};
    // Offsets are matched to nodes in preorder. The root's answer maps each goal variable to
    // itself. Node 4's answer composes node 3's X/[a|T1] with T1/[], giving X/[a].
    const auto nodos = sustituir_variables_sld(m_nodos[0], desplazamientos);
    ASSERT_EQ(nodos.size(), 4u);
    struct esperado {
        int numero;
        double desplazamiento;
        const char* resolvente;
        const char* unificador;
        const char* padre;
        int nivel, arco_numero;
        const char* respuesta;
        resultado_nodo resultado;
        // padre_indice is the parent's preorder position, or -1 for the root, and hijos is the
        // child count.
        int padre_indice, hijos;
    };
    const esperado tabla[] = {
        {1, 0.0, "[app(X,Y,[a])]", "{}", "x", 0, 0, "{X/X,Y/Y}", resultado_nodo::nodo, -1, 2},
        {2, -1.5, "[]", "{X/[],L1/[a],Y/[a]}", "app(X,Y,[a])", 1, 1, "{X/[],Y/[a]}",
         resultado_nodo::exito, 0, 0},
        {3, 1.5, "[app(T1,Y,[])]", "{X/[a|T1],L1/Y,H1/a,R1/[]}", "app(X,Y,[a])", 1, 2,
         "{X/[a|T1],Y/Y}", resultado_nodo::nodo, 0, 1},
        {4, 0.25, "[]", "{T1/[],L2/[],Y/[]}", "app(T1,Y,[])", 2, 1, "{X/[a],Y/[]}",
         resultado_nodo::exito, 2, 0},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& n = nodos[i];
        const auto& e = tabla[i];
        SCOPED_TRACE(e.numero);
        EXPECT_EQ(n.numero, e.numero);
        EXPECT_EQ(n.desplazamiento, e.desplazamiento);
        EXPECT_EQ(unir(n.resolvente), e.resolvente);
        EXPECT_EQ(n.unificador, e.unificador);
        EXPECT_EQ(n.objetivo_padre, e.padre);
        EXPECT_EQ(n.nivel, e.nivel);
        EXPECT_EQ(n.indice, 1);
        EXPECT_EQ(n.arco, tipo_arco::clausula);
        EXPECT_EQ(n.arco_numero, e.arco_numero);
        EXPECT_EQ(n.respuesta, e.respuesta);
        EXPECT_EQ(n.resultado, e.resultado);
        EXPECT_EQ(n.padre, e.padre_indice);
        EXPECT_EQ(n.numero_hijos, e.hijos);
    }
}

TEST_F(ArbolApp, HojasYArcosSeCopian) {
    m_nodos[1].resultado = resultado_nodo::ciclo;
    m_nodos[1].ciclo = tipo_ciclo::repetida;
    m_nodos[1].referencia = 1;
    m_nodos[3].resultado = resultado_nodo::corte;
    m_nodos[3].arco = tipo_arco::corte;
    m_nodos[3].arco_numero = 0;
    m_nodos[3].referencia = 3;
    m_nodos[3].objetivo_padre = A("!");
    // With an empty offset vector, every node's offset comes out as 0.0.
    const auto nodos = sustituir_variables_sld(m_nodos[0], {});
    EXPECT_EQ(nodos[1].resultado, resultado_nodo::ciclo);
    EXPECT_EQ(nodos[1].ciclo, tipo_ciclo::repetida);
    EXPECT_EQ(nodos[1].referencia, 1);
    EXPECT_EQ(nodos[3].resultado, resultado_nodo::corte);
    EXPECT_EQ(nodos[3].arco, tipo_arco::corte);
    EXPECT_EQ(nodos[3].referencia, 3);
    EXPECT_EQ(nodos[3].objetivo_padre, "!");
    for (const auto& n : nodos) EXPECT_EQ(n.desplazamiento, 0.0);
}

TEST_F(ArbolApp, RegistrosMalFormadosSonErrores) {
    // A variable that the node's names list does not know.
    m_nodos[2].resolvente =
        m_terminos.emplace_back(std::vector{C("p", {termino::variable_nueva()})});
    // The new variable is in no names list, so writing node 3's resolvent throws.
    EXPECT_THROW((void)sustituir_variables_sld(m_nodos[0], {}), error_sin_nombre);
    // Clearing the resolvent ensures the next checks fail only for their own reason.
    m_nodos[2].resolvente = {};
    // Offsets for fewer nodes than the tree has, and a node the driver never numbered.
    const std::vector<double> pocos{0.0, 1.0};
    // Two offsets for a four-node tree is an invalid argument.
    EXPECT_THROW((void)sustituir_variables_sld(m_nodos[0], pocos), std::invalid_argument);
    m_nodos[3].numero = 0;
    // A node numbered 0 is rejected as never numbered.
    EXPECT_THROW((void)sustituir_variables_sld(m_nodos[0], {}), std::invalid_argument);
}

TEST(EstrSv, ProgramaConLosNombresDeCadaClausula) {
    const char* fuentes[] = {"app([], L, L).", "app([H|T], L, [H|R]) :- app(T, L, R).",
                             "p(X) :- q(X, _), r.", "s :- !, X is Y + 1, \\+ t(X)."};
    programa p;
    for (const char* f : fuentes) {
        const auto leido = prolog::leer_texto(f);
        ASSERT_TRUE(leido.has_value());
        // Clauses are numbered from 1, and each has its names completed, so the anonymous variable
        // is written as _A.
        p.push_back(tokenizar_termino(static_cast<int>(p.size()) + 1, leido->t,
                                      completar_nv(leido->t, leido->nombres)));
    }
    // Each resulting line holds the clause number, the head text and one text per body goal.
    const auto lineas = sustituir_variables_hbv(p);
    ASSERT_EQ(lineas.size(), 4u);
    const std::pair<const char*, const char*> esperado[] = {
        {"app([],L,L)", "[]"},
        {"app([H|T],L,[H|R])", "[app(T,L,R)]"},
        {"p(X)", "[q(X,_A)|r]"},
        {"s", "[!|X is Y+1|\\+t(X)]"},
    };
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        EXPECT_EQ(lineas[i].numero, static_cast<int>(i) + 1);
        EXPECT_EQ(lineas[i].cabeza, esperado[i].first);
        EXPECT_EQ(unir(lineas[i].cuerpo), esperado[i].second);
    }
}

TEST(EstrSv, RamaMuyLargaSinRecursion) {
    // A chain of 100,000 nodes, as a long deterministic derivation gives.
    almacen a;
    ambito_almacen ambito(a);
    constexpr int n = 100000;
    // The vectors are sized once, so the pointers and spans taken into them stay valid.
    std::vector<nodo_sld> nodos(n);
    std::vector<nodo_sld*> hijos(n);
    for (int i = 0; i < n; ++i) {
        nodos[i].numero = i + 1;
        nodos[i].objetivo_padre = A("x");
        hijos[i] = &nodos[i];
        if (i + 1 < n) {
            // Each node's span covers the one slot of hijos that points at the next node, and the
            // last node keeps no children.
            nodos[i].hijos = std::span<nodo_sld* const>(&hijos[i + 1], 1);
            nodos[i].resultado = resultado_nodo::nodo;
        }
    }
    const auto v = sustituir_variables_sld(nodos[0], {});
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(v.back().numero, n);
    // In a chain, preorder is chain order, so the last node's parent sits at index n-2.
    EXPECT_EQ(v.back().padre, n - 2);
}

}  // namespace
}  // namespace quilvar
