/*
 * Tests the tree layout. design returns each node's horizontal offset from its parent, indexed by
 * number minus 1, and must equal the detail::designP reference on hand-written shapes and on 200
 * random trees. Random trees are also checked for a gap of at least 1 between neighbours on a
 * level and for parents centred over their children, and a 300,000-deep caterpillar must lay out
 * as well. The extent helpers are checked on small flat extents with worked values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "arboles_prueba.h"
#include "disposicion/drawingtree.h"

namespace quilvar {
namespace {

using detail::extension;
using pruebas::arbol_prueba;

struct caso_forma {
    const char* forma;
    // Offsets are relative to the parent: the root is 0, and two leaves sit at -0.5 and 0.5 below
    // it.
    std::vector<double> esperado;  // offsets by node number
};

class Design : public ::testing::TestWithParam<caso_forma> {};

TEST_P(Design, DesplazamientosDeLosEjemplos) {
    const arbol_prueba a(GetParam().forma);
    EXPECT_EQ(design(a.raiz(), a.tamano()), GetParam().esperado);
    std::vector<double> referencia(a.tamano(), 0.0);
    (void)detail::designP(a.raiz(), referencia);
    EXPECT_EQ(referencia, GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Design,
    ::testing::Values(
        caso_forma{"()", {0.0}},
        caso_forma{"(())", {0.0, 0.0}},
        caso_forma{"(()())", {0.0, -0.5, 0.5}},
        caso_forma{"(()()())", {0.0, -1.0, 0.0, 1.0}},
        // A with two leaves, then the leaf B.
        caso_forma{"((()())())", {0.0, -0.5, -0.5, 0.5, 0.5}},
        // Two wide subtrees with a leaf between: 0, 1, 3 from the left, -3, -1, 0 from the right.
        caso_forma{"((()()())()(()()()))", {0.0, -1.5, -1.0, 0.0, 1.0, 0.0, 1.5, -1.0, 0.0, 1.0}},
        // A's deeper levels do not push L or B apart.
        caso_forma{"(((()()))()(()()))", {0.0, -1.0, 0.0, -0.5, 0.5, 0.0, 1.0, -0.5, 0.5}},
        // A small subtree between two wide ones is not packed against the left one.
        caso_forma{"((()()()())()(()()()()))",
                   {0.0, -2.0, -1.5, -0.5, 0.5, 1.5, 0.0, 2.0, -1.5, -0.5, 0.5, 1.5}}));

TEST(DesignP, ExtensionDeLaRaiz) {
    const arbol_prueba a("((()())())");
    std::vector<double> d(a.tamano(), 0.0);
    // The extent gives the leftmost and rightmost position on each depth: the root at 0; A at -0.5
    // and B at 0.5; A's leaves at -1 and 0.
    EXPECT_EQ(detail::designP(a.raiz(), d), (extension{{0.0, 0.0}, {-0.5, 0.5}, {-1.0, 0.0}}));
}

TEST(Design, LasHojasDeCualquierClaseSeColocanIgual) {
    arbol_prueba a("(()()()()())");
    const auto antes = design(a.raiz(), a.tamano());
    const resultado_nodo clases[] = {resultado_nodo::exito, resultado_nodo::tope, resultado_nodo::ciclo,
                                     resultado_nodo::corte, resultado_nodo::fallo};
    for (std::size_t i = 0; i < 5; ++i) {
        // Index 0 is the root, so indices 1 to 5 are the five leaves in creation order.
        a.nodos()[i + 1].resultado = clases[i];
        a.nodos()[i + 1].referencia = 1;
    }
    EXPECT_EQ(design(a.raiz(), a.tamano()), antes);
    EXPECT_EQ(antes, (std::vector<double>{0.0, -2.0, -1.0, 0.0, 1.0, 2.0}));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(a.nodos()[i + 1].resultado, clases[i]);
}

TEST(Extensiones, OperacionesSobreExtensionesPlanas) {
    const extension a{{0, 0}, {-1, 1}}, b{{0, 0}, {-0.5, 0.5}, {-2, 3}};
    // moveextent shifts both ends of every level: {-0.5, 0.5} moved by 2 becomes {1.5, 2.5}.
    EXPECT_EQ(detail::moveextent(b, 2.0), (extension{{2, 2}, {1.5, 2.5}, {0, 5}}));
    // mergeP keeps the first extent's left end and the second's right end on each common level,
    // and takes deeper levels from whichever extent has them.
    EXPECT_EQ(detail::mergeP(a, b), (extension{{0, 0}, {-1, 0.5}, {-2, 3}}));
    EXPECT_EQ(detail::mergeP(b, a), (extension{{0, 0}, {-0.5, 1}, {-2, 3}}));
    EXPECT_EQ(detail::mergeP(a, {}), a);
    EXPECT_EQ(detail::mergelist({}), extension{});
    EXPECT_EQ(detail::mergelist({a, detail::moveextent(b, 5.0)}), (extension{{0, 5}, {-1, 5.5}, {3, 8}}));
    // fit is the smallest shift putting b at least 1 right of a on every common level: on level 1
    // that is 1 - (-0.5) + 1 = 2.5, which exceeds level 0's 1.
    EXPECT_EQ(detail::fit(a, b), 2.5);
    EXPECT_EQ(detail::fit(b, a), 2.5);
    EXPECT_EQ(detail::fit(a, {}), 0.0);
    EXPECT_EQ(detail::fit({}, a), 0.0);
    EXPECT_EQ(detail::fit(extension{{0, 0}}, extension{{5, 5}}), 0.0);  // never negative
    EXPECT_EQ(detail::mean(-3.0, 0.0), -1.5);

    const extension tres{{0, 0}, {-1, 1}}, hoja{{0, 0}};
    // Left packing: hoja fits 1 right of tres; the merged extent {0,1},{-1,1} then needs the
    // second tres at 1 - (-1) + 1 = 3.
    EXPECT_EQ(detail::fitlistl({tres, hoja, tres}), (std::vector<double>{0, 1, 3}));
    EXPECT_EQ(detail::fitlistr({tres, hoja, tres}), (std::vector<double>{-3, -1, 0}));
    // fitlist averages the two packings: (0 - 3) / 2 = -1.5, (1 - 1) / 2 = 0 and (3 + 0) / 2 =
    // 1.5.
    EXPECT_EQ(detail::fitlist({tres, hoja, tres}), (std::vector<double>{-1.5, 0, 1.5}));
    EXPECT_EQ(detail::fitlist({hoja, hoja, hoja, hoja}), (std::vector<double>{-1.5, -0.5, 0.5, 1.5}));
    EXPECT_EQ(detail::fitlist({}), std::vector<double>{});

    std::vector<double> d{0.0, 1.0};
    // Adds 0.5 to node 2's entry, found at index 1.
    detail::movetree(d, 2, 0.5);
    EXPECT_EQ(d, (std::vector<double>{0.0, 1.5}));
}

// Absolute positions and depths, by node number.
void absolutas(const nodo_sld& raiz, const std::vector<double>& d, std::vector<double>& x,
               std::vector<int>& nivel) {
    x.assign(d.size(), 0.0);
    nivel.assign(d.size(), 0);
    std::vector<const nodo_sld*> pila{&raiz};
    while (!pila.empty()) {
        const nodo_sld* n = pila.back();
        pila.pop_back();
        // A child's absolute x is its parent's plus its own offset; a parent is popped before its
        // children, so its x is already final.
        for (const nodo_sld* h : n->hijos) {
            x[h->numero - 1] = x[n->numero - 1] + d[h->numero - 1];
            nivel[h->numero - 1] = nivel[n->numero - 1] + 1;
            pila.push_back(h);
        }
    }
}

TEST(Design, PropiedadesEnArbolesAlAzar) {
    // A fixed seed makes every run build the same 200 trees.
    std::mt19937 azar(20240611);
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 400)(azar);
        const int ancho = std::uniform_int_distribution<int>(1, 6)(azar);
        const arbol_prueba a(azar, n, ancho);
        SCOPED_TRACE("vuelta " + std::to_string(vuelta));
        const auto d = design(a.raiz(), a.tamano());
        ASSERT_EQ(d.size(), a.tamano());
        EXPECT_EQ(d[0], 0.0);
        std::vector<double> referencia(a.tamano(), 0.0);
        (void)detail::designP(a.raiz(), referencia);
        for (std::size_t i = 0; i < d.size(); ++i) ASSERT_NEAR(d[i], referencia[i], 1e-9) << "node " << i + 1;

        std::vector<double> x;
        std::vector<int> nivel;
        absolutas(a.raiz(), d, x, nivel);
        // Pre-order visits each depth from left to right.
        std::map<int, double> ultimo;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (const auto it = ultimo.find(nivel[i]); it != ultimo.end()) {
                // Successive nodes on one depth must be at least one unit apart, within rounding.
                ASSERT_GE(x[i] - it->second, 1.0 - 1e-9) << "node " << i + 1;
            }
            ultimo[nivel[i]] = x[i];
        }
        // The const_cast only reaches nodos(), which has no const overload; the nodes are not
        // changed.
        for (const auto& nodo : const_cast<arbol_prueba&>(a).nodos()) {
            if (nodo.hijos.empty()) continue;
            const double izq = x[nodo.hijos.front()->numero - 1], der = x[nodo.hijos.back()->numero - 1];
            // Each parent must sit midway between its first and last child.
            ASSERT_NEAR(x[nodo.numero - 1], (izq + der) / 2.0, 1e-9) << "node " << nodo.numero;
        }
    }
}

TEST(Design, ArbolesMuyHondosSinRecursion) {
    // A caterpillar: every spine node has a leaf and the rest of the spine, 300,000 deep.
    constexpr int n = 300000;
    std::deque<nodo_sld> nodos;
    std::deque<std::vector<nodo_sld*>> hijos;
    nodo_sld* raiz = &nodos.emplace_back();
    nodo_sld* espina = raiz;
    for (int i = 0; i < n; ++i) {
        nodo_sld* hoja = &nodos.emplace_back();
        nodo_sld* siguiente = &nodos.emplace_back();
        espina->hijos = hijos.emplace_back(std::vector<nodo_sld*>{hoja, siguiente});
        espina = siguiente;
    }
    int numero = 0;
    for (auto& nodo : nodos) nodo.numero = ++numero;  // made in pre-order already
    const auto d = design(*raiz, nodos.size());
    ASSERT_EQ(d.size(), nodos.size());
    // The root's leaf lies at -0.5 and the next spine node at 0.5, and the last pair, at the
    // deepest level, lies the same way.
    EXPECT_EQ(d[1], -0.5);
    EXPECT_EQ(d[2], 0.5);
    EXPECT_EQ(d[d.size() - 2], -0.5);
    EXPECT_EQ(d.back(), 0.5);
}

}  // namespace
}  // namespace quilvar
