/*
 * Unit tests for the model records: the labels a tree node renders, program listing lines and
 * breakpoint toggling, the 1-based traversal container and its shared ownership, the bounded
 * counters and cycling options of the display and build settings with their restore values, the
 * default general settings, colour keys from the settings file, and reading and applying that
 * file. The Ajustes fixture gives each of its tests a temporary file path of its own and removes
 * the file afterwards. Every test builds its own records, so nothing carries over from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "modelo/ajustes.h"
#include "modelo/idioma.h"
#include "modelo/informacion_arbol.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_programa.h"
#include "modelo/informacion_visualizacion.h"
#include "modelo/recorrido.h"

namespace quilvar {
namespace {

// Each case pairs a node with two expected labels: the full one, and the one where only the
// selected goal is marked. a_texto fills both from the record and the language texts.
TEST(InformacionArbol, Etiquetas) {
    struct caso {
        informacion_arbol r;
        std::string completo;
        std::string seleccionado;
    };
    // The index defaults to 1, the first goal of the resolvent.
    auto nodo = [](int n, std::string tipo, std::vector<std::string> objetivo, int indice = 1) {
        informacion_arbol r;
        r.numero_nodo = n;
        r.tipo_nodo = std::move(tipo);
        r.objetivo = std::move(objetivo);
        r.indice = indice;
        return r;
    };
    auto ciclo = nodo(7, "ciclo", {"p(Y)"});
    ciclo.ciclo = 2;
    ciclo.ciclica_o_repetida = "repetida";
    // A copy that differs only in kind. The two cases check that the label prints the kind as
    // given, then "->" and the cycle number, here 2.
    auto ciclica = ciclo;
    ciclica.ciclica_o_repetida = "ciclica";
    // A success node with no goals; its expected label puts "." after the number instead of ")"
    // and the computed answer on the next line.
    auto exito = nodo(9, "exito", {});
    exito.respuesta_computada = "{X/a}";
    // The clause number 3 is what the label shows as "cl(3)".
    auto corte = nodo(8, "corte", {});
    corte.clausula = 3;
    // Index 2 of two goals marks r(X1) between dashes, and index 1 marks q(X1). A single-goal
    // resolvent and index 5 of two goals both leave the selected text equal to the full text.
    std::vector<caso> casos{
        {nodo(4, "nodo", {"q(X1)", "r(X1)"}, 2), "4) q(X1), r(X1)", "4) -r(X1)-"},
        {nodo(4, "nodo", {"q(X1)", "r(X1)"}, 1), "4) q(X1), r(X1)", "4) -q(X1)-"},
        {nodo(6, "nodo", {"r(b)"}), "6) r(b)", "6) r(b)"},
        {nodo(6, "nodo", {"q", "r"}, 5), "6) q, r", "6) q, r"},  // an index past the resolvent
        {nodo(5, "fallo", {"r(b)"}), "5) r(b)\nfallo", "5) r(b)\nfallo"},
        {ciclo, "7) p(Y)\nRama\nrepetida->2", "7) p(Y)\nRama\nrepetida->2"},
        {ciclica, "7) p(Y)\nRama\nciclica->2", "7) p(Y)\nRama\nciclica->2"},
        {exito, "9. éxito\n{X/a}", "9. éxito\n{X/a}"},
        {nodo(3, "tope", {"p(X)", "q"}), "3) p(X), q\n...", "3) p(X), q\n..."},
        {corte, "8) Rama\npodada cl(3)", "8) Rama\npodada cl(3)"},
    };
    // Words such as "Rama", "fallo" and "éxito" in the expected labels come from these default
    // texts.
    const idioma textos;
    for (auto& c : casos) {
        c.r.a_texto(textos);
        EXPECT_EQ(c.r.texto_completo, c.completo);
        EXPECT_EQ(c.r.texto_seleccionado, c.seleccionado);
    }
}

// A fact lists as number, head and "."; a rule lists as "head:-", then each body goal on its own
// line indented by seven spaces, separated by commas and ending in ".".
TEST(InformacionPrograma, ListadoYPuntoDeRuptura) {
    EXPECT_EQ(informacion_programa(3, "p(a)", {}).texto, "3 p(a).");
    EXPECT_EQ(informacion_programa(2, "p(X)", {"q(X)", "r(X)"}).texto, "2 p(X):-\n       q(X),\n       r(X).");
    EXPECT_EQ(informacion_programa(1, "p", {"q"}).texto, "1 p:-\n       q.");
    // The breakpoint starts off, and each activar_desactivar call flips it.
    informacion_programa p(1, "p", {});
    EXPECT_FALSE(p.activado);
    p.activar_desactivar();
    EXPECT_TRUE(p.activado);
    p.activar_desactivar();
    EXPECT_FALSE(p.activado);
}

// Positions count from 1: position 0, any position past the length, and any position in an empty
// container all give nullptr.
TEST(Recorrido, IndicesDesdeUno) {
    recorrido<int> r;
    EXPECT_EQ(r.elemento(1), nullptr);
    for (int i = 10; i <= 30; i += 10) r.insertar_ultimo(std::make_shared<int>(i));
    EXPECT_EQ(r.longitud(), 3u);
    EXPECT_EQ(r.elemento(0), nullptr);
    EXPECT_EQ(*r.elemento(1), 10);
    EXPECT_EQ(*r.elemento(3), 30);
    EXPECT_EQ(r.elemento(4), nullptr);
    std::vector<int> vistos;
    // aplicar visits the elements in insertion order.
    r.aplicar([&](int& x) { vistos.push_back(x); });
    EXPECT_EQ(vistos, (std::vector<int>{10, 20, 30}));
    // What the window keeps outlives the emptying of the vector.
    const auto guardado = r.compartido(2);
    // borrar empties the container, but the pointer from compartido(2) still owns the element 20.
    r.borrar();
    EXPECT_EQ(r.longitud(), 0u);
    EXPECT_EQ(*guardado, 20);
}

// Each of the 300,000 nodes holds a shared reference to the one before it. Freeing the chain
// through nested destructor calls would go that deep, so this test expects borrar to finish
// without doing so.
TEST(Recorrido, UnaCadenaMuyProfundaSeLiberaSinRecursion) {
    recorrido<informacion_arbol> r;
    std::shared_ptr<const informacion_arbol> padre;
    for (int i = 0; i < 300'000; ++i) {
        auto n = std::make_shared<informacion_arbol>();
        n->referencia_padre = padre;
        padre = n;
        r.insertar_ultimo(std::move(n));
    }
    // After this the container holds the only handle to the last node, so borrar must release the
    // whole chain.
    padre.reset();
    r.borrar();
    EXPECT_EQ(r.longitud(), 0u);
}

// Each case names a field, its bounds, the pair of methods that change it and the SHIFT flag that
// selects it. With the other flag the same methods change otro, which must stay untouched here.
TEST(InformacionVisualizacion, CotasDeCadaPar) {
    using V = informacion_visualizacion;
    struct caso {
        const char* nombre;
        int V::*campo;
        int minimo, maximo;
        void (V::*subir)(bool);
        void (V::*bajar)(bool);
        bool shift;
        int V::*otro;  // what the same key changes with the other SHIFT state
    };
    const std::vector<caso> casos{
        {"factor", &V::factor_horizontal, 1, 200, &V::inc_factor_o_desplazamiento_horizontal,
         &V::dec_factor_o_desplazamiento_horizontal, false, &V::desplazamiento_horizontal},
        {"despl. h", &V::desplazamiento_horizontal, 0, 100, &V::inc_factor_o_desplazamiento_horizontal,
         &V::dec_factor_o_desplazamiento_horizontal, true, &V::factor_horizontal},
        {"salto", &V::salto_vertical, 1, 100, &V::inc_salto_o_desplazamiento_vertical,
         &V::dec_salto_o_desplazamiento_vertical, false, &V::desplazamiento_vertical},
        {"despl. v", &V::desplazamiento_vertical, 0, 100, &V::inc_salto_o_desplazamiento_vertical,
         &V::dec_salto_o_desplazamiento_vertical, true, &V::salto_vertical},
    };
    for (const auto& c : casos) {
        V v;
        // Kept so the check at the end can show that four calls with this flag never touched the
        // paired field.
        const int otro = v.*c.otro;
        // At the maximum, subir leaves the value and bajar lowers it by one; for factor, 200 stays
        // 200 and then becomes 199. At the minimum it works the other way: 1 stays 1, then becomes
        // 2.
        v.*c.campo = c.maximo;
        (v.*c.subir)(c.shift);
        EXPECT_EQ(v.*c.campo, c.maximo) << c.nombre;
        (v.*c.bajar)(c.shift);
        EXPECT_EQ(v.*c.campo, c.maximo - 1) << c.nombre;
        v.*c.campo = c.minimo;
        (v.*c.bajar)(c.shift);
        EXPECT_EQ(v.*c.campo, c.minimo) << c.nombre;
        (v.*c.subir)(c.shift);
        EXPECT_EQ(v.*c.campo, c.minimo + 1) << c.nombre;
        EXPECT_EQ(v.*c.otro, otro) << c.nombre;
    }
    // The font size stops at 24 going up and at 6 going down.
    V v;
    v.fuente = 24;
    v.inc_fuente();
    EXPECT_EQ(v.fuente, 24);
    v.fuente = 6;
    v.dec_fuente();
    EXPECT_EQ(v.fuente, 6);
    v.inc_fuente();
    EXPECT_EQ(v.fuente, 7);
}

TEST(InformacionVisualizacion, CambiosYRestauracion) {
    informacion_visualizacion v;
    std::vector<std::string> etiquetas;
    // Three calls give umg, numclausula, ambos; the last is also what restaurar gives back.
    for (int i = 0; i < 3; ++i) {
        v.cambio_etiqueta_arcos();
        etiquetas.push_back(v.etiqueta_arcos);
    }
    EXPECT_EQ(etiquetas, (std::vector<std::string>{"umg", "numclausula", "ambos"}));
    v.cambio_objetivo_mostrado();
    EXPECT_EQ(v.objetivo_mostrado, "seleccionado");
    v.cambio_objetivo_mostrado();
    EXPECT_EQ(v.objetivo_mostrado, "completo");
    // From the start value the first toggle gives "no"; an unrecognised value such as "otra"
    // toggles to "si".
    v.cambio_alineacion_objetivos();
    EXPECT_EQ(v.alineacion_objetivos, "no");
    v.alineacion_objetivos = "otra";
    v.cambio_alineacion_objetivos();
    EXPECT_EQ(v.alineacion_objetivos, "si");

    // elegir_fuente sets the current size and the restore size: "grande" gives 12, as restaurar
    // later shows, and "chico" gives a restore size of 10.
    v.elegir_fuente("grande");
    EXPECT_EQ(v.fuente, 12);
    v.factor_horizontal = 50;
    v.salto_vertical = 3;
    v.desplazamiento_horizontal = 9;
    v.desplazamiento_vertical = 8;
    v.fuente = 20;
    v.etiqueta_arcos = "umg";
    v.objetivo_mostrado = "seleccionado";
    v.alineacion_objetivos = "no";
    // Every field changed above returns to its restore value, and the font returns to the size
    // last chosen through elegir_fuente.
    v.restaurar();
    EXPECT_EQ(v.factor_horizontal, 18);
    EXPECT_EQ(v.salto_vertical, 12);
    EXPECT_EQ(v.desplazamiento_horizontal, 0);
    EXPECT_EQ(v.desplazamiento_vertical, 0);
    EXPECT_EQ(v.fuente, 12);  // the start-up choice, not 10
    EXPECT_EQ(v.etiqueta_arcos, "ambos");
    EXPECT_EQ(v.objetivo_mostrado, "completo");
    EXPECT_EQ(v.alineacion_objetivos, "si");
    v.elegir_fuente("chico");
    EXPECT_EQ(v.fuente_restauracion, 10);
}

// The level stays within 1 and 100. Cycle detection toggles from an unknown value such as "quizas"
// to "si", then to "no". restaurar brings back 10, "no", "arriba" and "izquierda".
TEST(InformacionConstruccion, CotasCambioYRestauracion) {
    informacion_construccion c;
    c.nivel = 1;
    c.dec_nivel();
    EXPECT_EQ(c.nivel, 1);
    c.nivel = 99;
    c.inc_nivel();
    EXPECT_EQ(c.nivel, 100);
    c.inc_nivel();
    EXPECT_EQ(c.nivel, 100);
    c.deteccion_ciclos = "quizas";
    c.cambio_deteccion_ciclos();
    EXPECT_EQ(c.deteccion_ciclos, "si");
    c.cambio_deteccion_ciclos();
    EXPECT_EQ(c.deteccion_ciclos, "no");
    // This leaves "si", so restaurar has a changed value to undo.
    c.cambio_deteccion_ciclos();
    c.regla_busqueda = "indeterminada";
    c.regla_seleccion = "derecha";
    c.restaurar();
    EXPECT_EQ(c.nivel, 10);
    EXPECT_EQ(c.deteccion_ciclos, "no");
    EXPECT_EQ(c.regla_busqueda, "arriba");
    EXPECT_EQ(c.regla_seleccion, "izquierda");
}

TEST(InformacionGeneral, ValoresIniciales) {
    const informacion_general g;
    EXPECT_EQ(g.idioma, "es");
    EXPECT_EQ(g.editor_interno, "chico");
    EXPECT_EQ(g.estado, "completo");
    EXPECT_EQ(g.mi_editor, "vi");
    EXPECT_EQ(g.numero_nodos, 0);
}

// Keys as spelled in the settings file map onto fields, and values are stored unchecked, such as
// "no-es-un-color". A field name such as "nodo" and an unknown key change nothing.
TEST(InformacionColores, ClavesDelFicheroDeAjustes) {
    informacion_colores c;
    c.procesar_color("nodoColor", "pink");
    c.procesar_color("uniPrimColor", "no-es-un-color");
    c.procesar_color("colorPasoAPaso", "orange");
    c.procesar_color("nodo", "black");  // a slot name is not a key
    c.procesar_color("desconocida", "white");
    EXPECT_EQ(c.nodo, "pink");
    EXPECT_EQ(c.unificacion_primitiva, "no-es-un-color");
    EXPECT_EQ(c.colorPasoAPaso, "orange");
    // A default record, used to show that the untouched fields kept their defaults.
    const informacion_colores d;
    EXPECT_EQ(c.corte, d.corte);
    EXPECT_EQ(c.programa, d.programa);
    EXPECT_EQ(c.colorHastaExito, d.colorHastaExito);
}

// The path combines the process id and the test name, so concurrent runs and different tests never
// share a file; TearDown removes it whether or not it was written.
class Ajustes : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = std::filesystem::temp_directory_path() /
               ("quilvar_sld_" +  std::to_string(getpid()) + "_" +std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
    }
    void TearDown() override { std::filesystem::remove(ruta); }
    // Binary mode writes the text byte for byte, with "\n" line ends on every platform.
    void escribir(const std::string& texto) { std::ofstream(ruta, std::ios::binary) << texto; }
    std::filesystem::path ruta;
};

TEST_F(Ajustes, LecturaYReparto) {
    EXPECT_TRUE(leer_ajustes(ruta).empty());  // no file: defaults
    // This gives seven entries, because the comment line is skipped. A quoted atom loses its
    // quotes, a number or compound argument stays as text ("7", "f(x)"), and an unknown key such
    // as misterio is still returned as an entry.
    escribir("idioma(en).\n% a comment\neditor('/usr/bin/emacs -nw').\nedInterno(grande).\nciclo(si).\n"
             "exitoColor(green).\nmisterio(7).\nnivel(f(x)).\n");
    const auto entradas = leer_ajustes(ruta);
    ASSERT_EQ(entradas.size(), 7u);
    EXPECT_EQ(entradas[1].valor, "/usr/bin/emacs -nw");
    EXPECT_EQ(entradas[5].valor, "7");
    EXPECT_EQ(entradas[6].valor, "f(x)");
    informacion_general g;
    informacion_construccion c;
    informacion_colores col;
    // ciclo(si) sets cycle detection but leaves its restore value at "no".
    aplicar_ajustes(entradas, g, c, col);
    EXPECT_EQ(g.idioma, "en");
    EXPECT_EQ(g.mi_editor, "/usr/bin/emacs -nw");
    EXPECT_EQ(g.editor_interno, "grande");
    EXPECT_EQ(c.deteccion_ciclos, "si");
    EXPECT_EQ(c.deteccion_ciclos_restauracion, "no");
    EXPECT_EQ(col.exito, "green");
}

// A missing argument, two arguments, an unclosed parenthesis, a list term, a variable or a string
// each raises error_ajustes.
TEST_F(Ajustes, TerminosMalFormadosImpidenArrancar) {
    for (const std::string texto : {"idioma.\n", "idioma(en, fr).\n", "idioma(en\n", "idioma(en). [a].\n", "X.\n", "\"s\".\n"}) {
        escribir(texto);
        EXPECT_THROW((void)leer_ajustes(ruta), error_ajustes) << texto;
    }
    // A term cut off at the end of the file also fails, and the message must contain the file's
    // path.
    escribir("idioma(en). ciclo(si");
    try {
        (void)leer_ajustes(ruta);
        FAIL();
    } catch (const error_ajustes& e) {
        EXPECT_NE(std::string(e.what()).find(ruta.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace quilvar
