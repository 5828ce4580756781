/*
 * Drives ejecucion::construir and parametrizar against a hand-made arbol_visual instead of an
 * engine. The fixture's construccion service logs each request and returns whatever siguiente
 * yields, medida gives fixed text widths, and informe and cursor calls are collected. The tests
 * then read back the node records in recArbol, the clause records in recProg and the counters in
 * infoG. ConstruirFallido first builds the two-leaf tree and keeps its records, so every failing
 * build after it can be checked to leave them exactly as they were. The last tests load the
 * English table and check medida_aproximada on its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logica/almacen.h"
#include "logica/mensajes.h"
#include "logica/prolog.h"
#include "modelo/ejecucion.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_visualizacion.h"

namespace quilvar {
namespace {

// A display node; children are given by their parent's index.
nodo_visual nodo(int numero, std::int32_t padre, resultado_nodo resultado, std::vector<std::string> resolvente,
                 double desplazamiento = 0.0, int nivel = 0, tipo_arco arco = tipo_arco::clausula,
                 int arco_numero = 0) {
    nodo_visual n;
    n.numero = numero;
    n.padre = padre;
    n.resultado = resultado;
    n.resolvente = std::move(resolvente);
    n.desplazamiento = desplazamiento;
    n.nivel = nivel;
    n.arco = arco;
    n.arco_numero = arco_numero;
    n.unificador = "{}";
    // Both substitutions are set to "{}", the line a success node shows under its number, as in
    // "2. éxito\n{}".
    n.objetivo_padre = numero == 1 ? "x" : "p";
    n.respuesta = "{}";
    return n;
}

class Construir : public ::testing::Test {
protected:
    Construir() {
        servicios.construccion = [this](const std::string& o, const std::string& p, const opciones_construccion& op) {
            // Each call is logged with the file names and the build rules, so tests can check how
            // infoC's text settings reach the engine. It then answers with siguiente, which a test
            // replaces to feed its own tree or to throw.
            pedidos.push_back({o, p, op.profundidad, op.reglas.busqueda, op.reglas.seleccion, op.reglas.ciclos});
            return siguiente();
        };
        // Ten pixels a character of the longest line, whatever the size: easy to check.
        servicios.medida = [](const std::string& texto, int) {
            std::size_t mayor = 0, actual = 0;
            for (char c : texto) {
                // Counts bytes, so an accented letter in UTF-8 counts twice here, unlike
                // medida_aproximada below; "       q(X)." has 12 bytes and measures 120.
                actual = c == '\n' ? 0 : actual + 1;
                mayor = std::max(mayor, actual);
            }
            return 10.0 * static_cast<double>(mayor);
        };
        servicios.informe = [this](const std::string& m) { informes.push_back(m); };
        servicios.cursor = [this](bool ocupado) { cursores.push_back(ocupado); };
        servicios.textos = &textos;
        // These names reach the construction service unchanged; EjemploDeDosHojas checks them in
        // the logged request.
        infoG.objetivo = "objetivo.pl";
        infoG.programa = "programa.pl";
    }

    ejecucion& ejec() {
        // Built on first use rather than in the constructor, so a test can change servicios, such
        // as textos, before the ejecucion is made. Later calls reuse it, so successive builds run
        // on the same object and the same records.
        if (!m_ejec) m_ejec = std::make_unique<ejecucion>(infoG, infoV, infoC, infoCol, recArbol, recProg, servicios);
        return *m_ejec;
    }

    // Root with two leaf children at offsets -0.5 and +0.5, and a two-clause program.
    static arbol_visual arbol_de_dos_hojas() {
        arbol_visual a;
        // Nodes are listed depth first, and padre is an index into nodos, with -1 for the root;
        // construir turns the offsets into x coordinates.
        a.nodos.push_back(nodo(1, -1, resultado_nodo::nodo, {"p(X)"}));
        a.nodos.push_back(nodo(2, 0, resultado_nodo::exito, {}, -0.5, 1, tipo_arco::clausula, 1));
        a.nodos.push_back(nodo(3, 0, resultado_nodo::fallo, {"q(b)"}, 0.5, 1, tipo_arco::clausula, 2));
        // Each program entry holds the clause number, the head and the body goals; clause 2 is
        // laid out as "2 p(X):-\n       q(X).".
        a.programa.push_back({1, "p(a)", {}});
        a.programa.push_back({2, "p(X)", {"q(X)"}});
        return a;
    }

    struct pedido {
        std::string objetivo, programa;
        int profundidad;
        regla_busqueda busqueda;
        regla_seleccion seleccion;
        bool ciclos;
    };

    // By default every build returns the two-leaf tree; a test assigns another function before
    // calling ejec().construir().
    std::function<arbol_visual()> siguiente = arbol_de_dos_hojas;
    std::vector<pedido> pedidos;
    std::vector<std::string> informes;
    std::vector<bool> cursores;
    idioma textos;
    informacion_general infoG;
    informacion_visualizacion infoV;
    informacion_construccion infoC;
    informacion_colores infoCol;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    servicios_ejecucion servicios;
    std::unique_ptr<ejecucion> m_ejec;
};

TEST_F(Construir, EjemploDeDosHojas) {
    ASSERT_TRUE(ejec().construir());
    EXPECT_TRUE(informes.empty());
    // The busy cursor is switched on once before the build and off once after it.
    EXPECT_EQ(cursores, (std::vector<bool>{true, false}));
    ASSERT_EQ(infoG.numero_nodos, 3);
    EXPECT_EQ(infoG.maxima_profundidad, 1);
    EXPECT_EQ(infoG.estado, "completo");
    const auto& raiz = *recArbol.elemento(1);
    const auto& izq = *recArbol.elemento(2);
    const auto& der = *recArbol.elemento(3);
    EXPECT_EQ(raiz.referencia_padre, nullptr);
    EXPECT_EQ(izq.referencia_padre.get(), &raiz);
    // With the default visual settings, offsets -0.5 and +0.5 come out at x = -63 and 63, level 1
    // comes out at y = 60, and the root stays at the origin.
    EXPECT_EQ((std::pair{raiz.coordenada_x, raiz.coordenada_y}), (std::pair{0.0, 0.0}));
    EXPECT_EQ((std::pair{izq.coordenada_x, izq.coordenada_y}), (std::pair{-63.0, 60.0}));
    EXPECT_EQ((std::pair{der.coordenada_x, der.coordenada_y}), (std::pair{63.0, 60.0}));
    // The left reach lies 50 past the leftmost node: -63 - 50 = -113. A lone node at 0 gives -50,
    // as UnSoloNodo checks.
    EXPECT_EQ(infoG.maxima_longitud_rama_izquierda, -113.0);
    EXPECT_EQ(infoG.maximo_ancho_programa, 120.0);  // "       q(X)."
    // The offset adds the left reach to the widest clause line: 113 + 120.
    EXPECT_EQ(infoG.desplazamiento, 113.0 + 120.0);
    // A success shows its number, "éxito" and a substitution. A failure shows its number, the
    // goals left and "fallo", in red.
    EXPECT_EQ(izq.texto_completo, "2. éxito\n{}");
    EXPECT_EQ(der.texto_completo, "3) q(b)\nfallo");
    EXPECT_EQ(der.color, "red");
    EXPECT_EQ(recProg.elemento(2)->texto, "2 p(X):-\n       q(X).");
    EXPECT_EQ(recProg.elemento(2)->fuente, 10);

    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].objetivo, "objetivo.pl");
    EXPECT_EQ(pedidos[0].programa, "programa.pl");
    // With infoC untouched, the requested depth is 10.
    EXPECT_EQ(pedidos[0].profundidad, 10);
}

TEST_F(Construir, ReglasDeLaConstruccion) {
    struct caso {
        const char* busqueda;
        const char* seleccion;
        const char* ciclos;
        regla_busqueda b;
        regla_seleccion s;
        bool c;
    };
    // Each text setting maps to its rule. For cycles only "si" gives true here; an unknown text
    // such as "otra" turns detection off.
    const std::vector<caso> casos{
        {"arriba", "izquierda", "no", regla_busqueda::arriba, regla_seleccion::izquierda, false},
        {"abajo", "derecha", "si", regla_busqueda::abajo, regla_seleccion::derecha, true},
        {"indeterminada", "indeterminada", "otra", regla_busqueda::indeterminada, regla_seleccion::indeterminada, false},
    };
    infoC.nivel = 37;
    for (const auto& c : casos) {
        infoC.regla_busqueda = c.busqueda;
        infoC.regla_seleccion = c.seleccion;
        infoC.deteccion_ciclos = c.ciclos;
        // Builds again on the same ejecucion; each build adds one request, so back() is this
        // build's.
        ASSERT_TRUE(ejec().construir());
        EXPECT_EQ(pedidos.back().busqueda, c.b) << c.busqueda;
        EXPECT_EQ(pedidos.back().seleccion, c.s) << c.seleccion;
        EXPECT_EQ(pedidos.back().ciclos, c.c) << c.ciclos;
        EXPECT_EQ(pedidos.back().profundidad, 37);
    }
}

TEST_F(Construir, UnSoloNodo) {
    siguiente = [] {
        arbol_visual a;
        a.nodos.push_back(nodo(1, -1, resultado_nodo::fallo, {"p"}));
        return a;
    };
    // desplazamiento_vertical 3 moves the root down to y = 15. With no clauses recProg stays
    // empty, and the offset is the left reach alone, 50.
    infoV.desplazamiento_vertical = 3;
    ASSERT_TRUE(ejec().construir());
    EXPECT_EQ(infoG.numero_nodos, 1);
    EXPECT_EQ(infoG.maxima_profundidad, 0);
    EXPECT_EQ(infoG.estado, "completo");
    EXPECT_EQ(infoG.maxima_longitud_rama_izquierda, -50.0);
    EXPECT_EQ(recArbol.elemento(1)->tipo_nodo, "fallo");
    EXPECT_EQ(recArbol.elemento(1)->coordenada_y, 15.0);
    EXPECT_EQ(recProg.longitud(), 0u);
    EXPECT_EQ(infoG.desplazamiento, 50.0);
}

TEST_F(Construir, TablaDeTiposYPosiciones) {
    // 1 root
    // ├─ 2 tope with goals            (cl 1)
    // ├─ 3 tope with no goals: exito  (cl 2)
    // ├─ 4 inner node made by a cut   (ac 1)
    // │  ├─ 5 corte(1)
    // │  └─ 6 ciclo(4, repetida)      (ac 0: a cut without owner)
    // └─ 7 inner, built-in step       (prim)
    //    └─ 8 ciclo(1, ciclica) at level 3
    siguiente = [] {
        arbol_visual a;
        a.nodos.push_back(nodo(1, -1, resultado_nodo::nodo, {"p", "q"}));
        a.nodos.push_back(nodo(2, 0, resultado_nodo::tope, {"r"}, -1.5, 1, tipo_arco::clausula, 1));
        a.nodos.push_back(nodo(3, 0, resultado_nodo::tope, {}, -0.5, 1, tipo_arco::clausula, 2));
        a.nodos.push_back(nodo(4, 0, resultado_nodo::nodo, {"!", "s"}, 0.5, 1, tipo_arco::corte, 1));
        a.nodos.push_back(nodo(5, 3, resultado_nodo::corte, {"s"}, -0.5, 2, tipo_arco::clausula, 4));
        a.nodos.back().referencia = 1;
        a.nodos.push_back(nodo(6, 3, resultado_nodo::ciclo, {"s"}, 0.5, 2, tipo_arco::corte, 0));
        a.nodos.back().referencia = 4;
        a.nodos.back().ciclo = tipo_ciclo::repetida;
        a.nodos.push_back(nodo(7, 0, resultado_nodo::nodo, {"t"}, 1.5, 1, tipo_arco::primitiva));
        a.nodos.push_back(nodo(8, 6, resultado_nodo::ciclo, {"t"}, 0.0, 3, tipo_arco::clausula, 3));
        a.nodos.back().referencia = 1;
        return a;
    };
    ASSERT_TRUE(ejec().construir());
    struct esperado {
        const char* tipo;
        const char* color;
        int clausula, corte, ciclo;
        const char* ciclica_o_repetida;
        const char* posicion;
    };
    // For a corte node the reference fills the cut column, and for a ciclo node it fills the cycle
    // column. A cut arc's number also fills the cut column, and a primitive arc leaves the clause
    // at 0. arriba_o_abajo alternates from node 1, with odd numbers arriba.
    const std::vector<esperado> tabla{
        {"nodo", "darkBlue", 0, 0, 0, "", "arriba"},
        {"tope", "gray", 1, 0, 0, "", "abajo"},
        {"exito", "darkGreen", 2, 0, 0, "", "arriba"},
        {"nodo", "darkBlue", 0, 1, 0, "", "abajo"},
        {"corte", "darkCyan", 4, 1, 0, "", "arriba"},
        {"ciclo", "darkMagenta", 0, 0, 4, "repetida", "abajo"},
        {"nodo", "darkBlue", 0, 0, 0, "", "arriba"},
        {"ciclo", "darkMagenta", 3, 0, 1, "ciclica", "abajo"},
    };
    ASSERT_EQ(recArbol.longitud(), tabla.size());
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const auto& r = *recArbol.elemento(i + 1);
        const auto& e = tabla[i];
        EXPECT_EQ(r.numero_nodo, static_cast<int>(i + 1));
        EXPECT_EQ(r.tipo_nodo, e.tipo) << i + 1;
        EXPECT_EQ(r.color, e.color) << i + 1;
        EXPECT_EQ(r.clausula, e.clausula) << i + 1;
        EXPECT_EQ(r.corte, e.corte) << i + 1;
        EXPECT_EQ(r.ciclo, e.ciclo) << i + 1;
        EXPECT_EQ(r.ciclica_o_repetida, e.ciclica_o_repetida) << i + 1;
        EXPECT_EQ(r.arriba_o_abajo, e.posicion) << i + 1;
    }
    // Node 2 is a tope that still has goals, which marks the tree incompleto; the depth of 3 comes
    // from node 8's level.
    EXPECT_EQ(infoG.estado, "incompleto");
    EXPECT_EQ(infoG.maxima_profundidad, 3);
    // Node 8's padre is index 6, so its parent record is node 7.
    EXPECT_EQ(recArbol.elemento(8)->referencia_padre.get(), recArbol.elemento(7));
}

TEST_F(Construir, ElTopeSinObjetivosNoDejaIncompleto) {
    siguiente = [] {
        arbol_visual a;
        a.nodos.push_back(nodo(1, -1, resultado_nodo::nodo, {"p"}));
        a.nodos.push_back(nodo(2, 0, resultado_nodo::tope, {}, 0.0, 1, tipo_arco::clausula, 1));
        return a;
    };
    ASSERT_TRUE(ejec().construir());
    // A tope left with no goals is shown and counted as a success, so it does not make the tree
    // incomplete.
    EXPECT_EQ(recArbol.elemento(2)->tipo_nodo, "exito");
    EXPECT_EQ(infoG.estado, "completo");
    EXPECT_EQ(infoG.maxima_profundidad, 1);
}

TEST_F(Construir, ParametrizarSoloMueveCoordenadas) {
    ASSERT_TRUE(ejec().construir());
    const informacion_arbol* antes = recArbol.elemento(3);
    infoV.factor_horizontal = 10;
    infoV.salto_vertical = 20;
    infoV.desplazamiento_horizontal = 2;
    infoV.fuente = 14;
    // parametrizar recomputes positions and fonts from infoV without a new request (pedidos stays
    // at 1) and keeps the same record objects.
    ejec().parametrizar();
    EXPECT_EQ(recArbol.elemento(3), antes);
    EXPECT_EQ(antes->coordenada_x, 35.0);
    EXPECT_EQ(antes->coordenada_y, 100.0);
    EXPECT_EQ(infoG.maxima_longitud_rama_izquierda, -85.0);
    EXPECT_EQ(infoG.desplazamiento, 85.0 + 120.0 + 20.0);
    EXPECT_EQ(recProg.elemento(1)->fuente, 14);
    EXPECT_EQ(pedidos.size(), 1u);
}

// Every failing build leaves the previous records, counters and positions exactly as they were.
class ConstruirFallido : public Construir {
protected:
    void SetUp() override {
        // A successful build comes first, so each failing case below has records and counters to
        // compare against.
        ASSERT_TRUE(ejec().construir());
        primero = recArbol.compartido(1);
        programa = recProg.compartido(1);
        antes = infoG;
        cursores.clear();
    }
    void comprobar_intacto(const std::string& caso) {
        EXPECT_EQ(recArbol.longitud(), 3u) << caso;
        // Same shared pointer, not just equal content: a failed build must not replace the
        // records.
        EXPECT_EQ(recArbol.compartido(1), primero) << caso;
        EXPECT_EQ(recProg.compartido(1), programa) << caso;
        EXPECT_EQ(infoG.numero_nodos, antes.numero_nodos) << caso;
        EXPECT_EQ(infoG.maxima_profundidad, antes.maxima_profundidad) << caso;
        EXPECT_EQ(infoG.estado, antes.estado) << caso;
        EXPECT_EQ(infoG.desplazamiento, antes.desplazamiento) << caso;
        EXPECT_EQ(infoG.maxima_longitud_rama_izquierda, antes.maxima_longitud_rama_izquierda) << caso;
        // Even a failing build switches the busy cursor on and then off.
        EXPECT_EQ(cursores, (std::vector<bool>{true, false})) << caso;
    }
    std::shared_ptr<informacion_arbol> primero;
    std::shared_ptr<informacion_programa> programa;
    informacion_general antes;
};

TEST_F(ConstruirFallido, ErroresDelMotor) {
    struct caso {
        std::string nombre;
        std::function<arbol_visual()> construccion;
        std::vector<std::string> informes;
    };
    // Memory exhaustion, std::bad_alloc and a Prolog stack overflow in the local stack get the
    // memory text. Other Prolog errors and unknown exceptions get the generic text with the error
    // term, and a loader message gets its table text. A cancelled build and an empty tree fail
    // with no report.
    const std::vector<caso> casos{
        {"error de Prolog", [] () -> arbol_visual { throw prolog::error_prolog("error(instantiation_error,context(system:(is)/2,_))"); },
         {"Se ha producido un error\nerror(instantiation_error,context(system:(is)/2,_))\nInténtelo de nuevo"}},
        {"memoria del presupuesto", [] () -> arbol_visual { throw error_memoria(); },
         {"Falta memoria para la pila global.\nGráfico incompleto"}},
        {"memoria del sistema", [] () -> arbol_visual { throw std::bad_alloc(); },
         {"Falta memoria para la pila global.\nGráfico incompleto"}},
        {"pila de Prolog", [] () -> arbol_visual { throw prolog::error_prolog("error(resource_error(stack), local)"); },
         {"Falta memoria para la pila global.\nGráfico incompleto"}},
        {"otra pila", [] () -> arbol_visual { throw prolog::error_prolog("error(resource_error(stack), global)"); },
         {"Se ha producido un error\nerror(resource_error(stack), global)\nInténtelo de nuevo"}},
        {"fichero ausente", [] () -> arbol_visual { throw error_mensaje("error_nombre_fichero", {"prueba"}); },
         {"No se ha encontrado \n\nprueba"}},
        {"cancelada", [] () -> arbol_visual { throw error_cancelado(); }, {}},
        {"sin arbol", [] { return arbol_visual{}; }, {}},
        {"cualquier otra cosa", [] () -> arbol_visual { throw 42; },
         {"Se ha producido un error\nunknown_error\nInténtelo de nuevo"}},
    };
    for (const auto& c : casos) {
        // The same ejecucion serves every case, so the collected reports and cursor calls are
        // reset each time.
        informes.clear();
        cursores.clear();
        siguiente = c.construccion;
        EXPECT_FALSE(ejec().construir()) << c.nombre;
        EXPECT_EQ(informes, c.informes) << c.nombre;
        comprobar_intacto(c.nombre);
    }
}

TEST_F(ConstruirFallido, ArbolesMalFormados) {
    auto con = [](std::function<void(arbol_visual&)> romper) {
        return [romper] {
            // The base tree is valid: root 1, node 2 under 1, success 3 under 2 and failure 4
            // under 1. Each case breaks one rule of it.
            arbol_visual a;
            a.nodos.push_back(nodo(1, -1, resultado_nodo::nodo, {"p"}));
            a.nodos.push_back(nodo(2, 0, resultado_nodo::nodo, {"q"}, 0, 1));
            a.nodos.push_back(nodo(3, 1, resultado_nodo::exito, {}, 0, 2));
            a.nodos.push_back(nodo(4, 0, resultado_nodo::fallo, {"r"}, 0, 1));
            a.programa.push_back({1, "p", {}});
            romper(a);
            return a;
        };
    };
    // The rules checked: numero is the position plus one; the root has padre -1 and every other
    // node a valid earlier index; a node may hang only from a node on the current branch; leaves
    // have no children; and every result is decided.
    const std::vector<std::pair<std::string, std::function<arbol_visual()>>> casos{
        {"numero fuera de su sitio", con([](arbol_visual& a) { a.nodos[2].numero = 9; })},
        {"raiz con padre", con([](arbol_visual& a) { a.nodos[0].padre = 0; })},
        {"padre posterior", con([](arbol_visual& a) { a.nodos[1].padre = 3; })},
        {"padre fuera de rango", con([](arbol_visual& a) { a.nodos[3].padre = -7; })},
        {"padre que ya cerro su rama", con([](arbol_visual& a) { a.nodos.push_back(nodo(5, 1, resultado_nodo::fallo, {"s"}, 0, 2)); })},
        {"hijo de una hoja", con([](arbol_visual& a) { a.nodos[3].padre = 2; })},
        {"sin decidir", con([](arbol_visual& a) { a.nodos[3].resultado = resultado_nodo::sin_decidir; })},
    };
    for (const auto& [nombre, construccion] : casos) {
        informes.clear();
        cursores.clear();
        siguiente = construccion;
        EXPECT_FALSE(ejec().construir()) << nombre;
        ASSERT_EQ(informes.size(), 1u) << nombre;
        // Every structural fault is reported through the generic error text.
        EXPECT_EQ(informes[0].rfind("Se ha producido un error\n", 0), 0u) << informes[0];
        comprobar_intacto(nombre);
    }
}

TEST_F(Construir, ElementoNEsElNodoNYLosTextosVienenDeLaTabla) {
    idioma ingles;
    // Loads the shipped English table. Setting servicios.textos before the first ejec() makes the
    // ejecucion use it.
    ASSERT_EQ(ingles.leer_fichero_idioma(std::filesystem::path(QUILVAR_RAIZ) / "lenguaje/en.lng", {}),
              idioma::resultado_lectura::leido);
    servicios.textos = &ingles;
    ASSERT_TRUE(ejec().construir());
    // elemento(n) is the record of node n, and of clause n, counted from 1.
    for (std::size_t n = 1; n <= recArbol.longitud(); ++n) EXPECT_EQ(recArbol.elemento(n)->numero_nodo, static_cast<int>(n));
    for (std::size_t n = 1; n <= recProg.longitud(); ++n) EXPECT_EQ(recProg.elemento(n)->numero_nodo, static_cast<int>(n));
    EXPECT_EQ(recArbol.elemento(3)->texto_completo, "3) q(b)\nfailure");
    // The what() text of a plain exception fills the generic message, in the loaded language.
    siguiente = []() -> arbol_visual { throw std::runtime_error("boom"); };
    EXPECT_FALSE(ejec().construir());
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_EQ(informes[0], "An error has occurred\nboom\nPlease try again");
}

TEST(ConstruirSinMotor, ElPorDefectoFallaConMensaje) {
    informacion_general infoG;
    informacion_visualizacion infoV;
    informacion_construccion infoC;
    informacion_colores infoCol;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    std::vector<std::string> informes;
    servicios_ejecucion s;
    const idioma textos;
    s.textos = &textos;
    s.informe = [&](const std::string& m) { informes.push_back(m); };
    s.construccion = [](const std::string&, const std::string&, const opciones_construccion&) -> arbol_visual {
        throw std::runtime_error("x");
    };
    // Built directly, without the fixture: a construction service that throws still yields false
    // and exactly one report.
    ejecucion e(infoG, infoV, infoC, infoCol, recArbol, recProg, s);
    EXPECT_FALSE(e.construir());
    EXPECT_EQ(informes.size(), 1u);
}

TEST(MedidaAproximada, LineaMasLargaEnCaracteres) {
    // At size 10 each character of the longest line counts 6, so "abcd" gives 24; é counts once,
    // not as its two UTF-8 bytes.
    EXPECT_EQ(medida_aproximada("", 10), 0.0);
    EXPECT_DOUBLE_EQ(medida_aproximada("ab\nabcd\nc", 10), 24.0);
    EXPECT_DOUBLE_EQ(medida_aproximada("éé", 10), 12.0);
}

}  // namespace
}  // namespace quilvar
