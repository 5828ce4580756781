// The cycle test against a plain reading of its rule: every node is compared, answers made in
// full, with every earlier node (switch on) or every ancestor (switch off). The engine finds
// matches by keys of the resolvent and of a summary of the answer kept level by level; a key
// that differed for two repeating nodes would show here as a missed cycle leaf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "impresion.h"
#include "motor/ciclos.h"
#include "motor/respuestas.h"

namespace quilvar {
namespace {

struct caso_ciclos {
    const char* nombre;
    const char* programa;
    const char* objetivo;
    int profundidad;
};

void en_preorden(const nodo_sld& n, std::vector<const nodo_sld*>& nodos) {
    nodos.push_back(&n);
    for (const nodo_sld* h : n.hijos) en_preorden(*h, nodos);
}

bool es_antecesor(const nodo_sld& k, const nodo_sld& m) {
    for (const nodo_sld* a = m.padre; a != nullptr; a = a->padre) {
        if (a == &k) return true;
    }
    return false;
}

class CiclosComoLaRegla : public testing::TestWithParam<caso_ciclos> {};

TEST_P(CiclosComoLaRegla, CadaNodoSeComparaConLosAnteriores) {
    const caso_ciclos& c = GetParam();
    for (const bool interruptor : {false, true}) {
        SCOPED_TRACE(interruptor ? "switch on" : "switch off");
        opciones_construccion o;
        o.profundidad = c.profundidad;
        o.reglas.ciclos = interruptor;
        const arbol_sld arbol = prueba::construir_desde_textos(c.programa, c.objetivo, o);
        ambito_almacen ambito(*arbol.memoria);
        std::vector<const nodo_sld*> nodos;
        en_preorden(*arbol.raiz, nodos);
        std::vector<sustitucion> respuestas;
        for (const nodo_sld* n : nodos) respuestas.push_back(respuesta_de(*n));

        std::size_t ciclos = 0;
        for (std::size_t m = 0; m < nodos.size(); ++m) {
            const nodo_sld& n = *nodos[m];
            // Only a node that the depth bound, a cut or success did not decide is tested.
            const bool probado = n.resultado == resultado_nodo::nodo ||
                                 n.resultado == resultado_nodo::fallo ||
                                 n.resultado == resultado_nodo::ciclo;
            if (!probado) continue;
            const nodo_sld* esperado = nullptr;
            if (admite_prueba_ciclo(n.resolvente)) {
                for (std::size_t k = 0; k < m && esperado == nullptr; ++k) {
                    if (!interruptor && !es_antecesor(*nodos[k], n)) continue;
                    if (repite(n.resolvente, respuestas[m], nodos[k]->resolvente, respuestas[k])) {
                        esperado = nodos[k];
                    }
                }
            }
            SCOPED_TRACE("node " + std::to_string(n.numero));
            if (esperado == nullptr) {
                EXPECT_NE(n.resultado, resultado_nodo::ciclo);
                continue;
            }
            ++ciclos;
            ASSERT_EQ(n.resultado, resultado_nodo::ciclo);
            EXPECT_EQ(n.referencia, esperado->numero);
            EXPECT_EQ(n.ciclo, es_antecesor(*esperado, n) ? tipo_ciclo::ciclica : tipo_ciclo::repetida);
        }
        // Every program here repeats somewhere once its branches are compared with each other.
        if (interruptor) {
            EXPECT_GT(ciclos, 0u);
        }
    }
}

const caso_ciclos casos_ciclos[] = {
    {"misma_llamada", "p(X) :- p(X).\n", ":- p(Y).", 5},
    {"argumentos_cruzados", "p(A, B) :- p(B, A).\n", ":- p(X, Y).", 6},
    {"rama_repetida", "a :- b.\na :- c.\nb :- d.\nc :- d.\nd :- e.\ne.\n", ":- a.", 10},
    {"binario", "bin(0).\nbin(s(X)) :- bin(X).\nbin(s(X)) :- bin(X).\n", ":- bin(X).", 7},
    {"naturales_con_dos_caminos", "nat(0).\nnat(s(X)) :- nat(X).\nnat(X) :- nat(X).\n",
     ":- nat(N).", 6},
    {"grafo_con_vuelta",
     "e(a, b).\ne(b, a).\ne(b, c).\nr(X, Y) :- e(X, Y).\nr(X, Y) :- e(X, Z), r(Z, Y).\n",
     ":- r(a, W).", 8},
    {"respuesta_que_cambia_de_sitio", "q(X, Y) :- q(Y, X).\nq(a, b).\n", ":- q(U, V).", 6},
    {"variables_que_se_juntan", "p(X, Y) :- p(Y, Y).\np(X, X) :- p(X, X).\n", ":- p(A, B).", 6},
    {"listas", "l([]).\nl([_|T]) :- l(T).\nl([X|T]) :- l([X|T]).\nl([_, _|T]) :- l(T).\n",
     ":- l(L).", 6},
    {"misma_forma_otra_comparticion", "p(f(X, Y)) :- p(f(Y, Y)).\np(f(X, Y)) :- p(f(Y, X)).\n",
     ":- p(f(A, B)).", 6},
    {"primitivas_entre_medias", "p(X) :- X = f(Y), p(Y).\np(X) :- p(X).\n", ":- p(Z).", 7},
};

INSTANTIATE_TEST_SUITE_P(Motor, CiclosComoLaRegla, testing::ValuesIn(casos_ciclos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(MotorCiclos, UnaRespuestaMuyProfundaSeComparaSinAgotarLaPila) {
    // A list of 300,000 elements in the answer: keys, summaries and the full comparison all
    // walk it, none of them by recursion.
    std::string lista = "[0";
    for (int i = 1; i < 300000; ++i) lista += "," + std::to_string(i);
    const std::string programa = "q(" + lista + "]).\nr(X) :- r(X).\n";
    for (const bool interruptor : {false, true}) {
        opciones_construccion o;
        o.reglas.ciclos = interruptor;
        const arbol_sld arbol = prueba::construir_desde_textos(programa, ":- q(L), r(L).", o);
        ASSERT_EQ(arbol.numero_nodos, 3u);
        const nodo_sld& tercero = *arbol.raiz->hijos[0]->hijos[0];
        EXPECT_EQ(tercero.resultado, resultado_nodo::ciclo);
        EXPECT_EQ(tercero.ciclo, tipo_ciclo::ciclica);
        EXPECT_EQ(tercero.referencia, 2);
    }
}

}  // namespace
}  // namespace quilvar
