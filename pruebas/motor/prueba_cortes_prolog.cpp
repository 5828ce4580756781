// With the leftmost rule, top-down search and no bound or cycle leaf, the success leaves must
// show exactly the answers the Prolog system gives, in its order, cuts included.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "impresion.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

// One comparison: a program text and a goal written as ":- G.", which the Prolog script reads back
// as the term (:- G).
struct caso_prolog {
    const char* nombre;
    const char* programa;
    const char* objetivo;
};

// The answers Prolog gives: the goal variables' values, one list per line.
std::string respuestas_swi(const std::string& programa, const std::string& objetivo) {
    // The directory is named by process id alone, so repeated calls within one process reuse it,
    // and each call removes it at the end.
    const fs::path dir = fs::temp_directory_path() / ("quilvar_swi_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "programa.pl") << programa;
    std::ofstream(dir / "objetivo.pl") << objetivo;
    // The script consults the program and reads the goal together with its variable names. It
    // collects, for every solution in order, the list of the variables' values, and writes each
    // list quoted after numbervars so unbound variables print as A, B, ..., the same naming
    // respuestas_exito uses.
    std::ofstream(dir / "comparar.pl")
        << ":- initialization(main, main).\n"
           "main :- consult('" << (dir / "programa.pl").string() << "'),\n"
           "  open('" << (dir / "objetivo.pl").string() << "', read, S),\n"
           "  read_term(S, (:- G), [variable_names(Ns)]), close(S),\n"
           "  findall(Vs, (G, maplist([_=V, V]>>true, Ns, Vs)), L),\n"
           "  forall(member(W, L), (numbervars(W, 0, _), writeq(W), nl)).\n";
    // Error output is discarded. If the command cannot be run, salida stays empty.
    const std::string orden = "swipl -q '" + (dir / "comparar.pl").string() + "' 2>/dev/null";
    std::string salida;
    if (FILE* f = popen(orden.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) salida.append(buf, n);
        pclose(f);
    }
    fs::remove_all(dir);
    return salida;
}

// True if this node or any descendant has one of the given outcomes; the search stops at the first
// match.
bool hay_hoja(const nodo_sld& n, std::initializer_list<resultado_nodo> tipos) {
    for (const auto t : tipos) {
        if (n.resultado == t) return true;
    }
    for (const nodo_sld* h : n.hijos) {
        if (hay_hoja(*h, tipos)) return true;
    }
    return false;
}

class CortesComoProlog : public testing::TestWithParam<caso_prolog> {};

TEST_P(CortesComoProlog, MismasRespuestasEnElMismoOrden) {
    // When swipl is not on the path the test is skipped rather than failed.
    if (std::system("swipl --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "swipl not found";
    const auto& c = GetParam();
    opciones_construccion o;
    // The bound is set high so these programs complete; the assertion below checks that no bound
    // leaf appeared.
    o.profundidad = 40;
    const auto arbol = prueba::construir_desde_textos(c.programa, c.objetivo, o);
    // A bound leaf or a cycle leaf would cut off answers that Prolog still finds, so the lists
    // could not be compared.
    ASSERT_FALSE(hay_hoja(*arbol.raiz, {resultado_nodo::tope, resultado_nodo::ciclo}))
        << "the tree must be complete for the comparison to hold";
    EXPECT_EQ(prueba::respuestas_exito(arbol), respuestas_swi(c.programa, c.objetivo));
}

const caso_prolog casos_prolog[] = {
    {"anidado",
     "top :- a, !.\na :- b.\na :- !, c.\na.\nb :- !.\nb.\nc.\ntop :- d.\nd.\n", ":- top."},
    {"corte_de_otra_clausula",
     "t :- n, !.\nn :- a.\nn :- b.\na :- !, fail.\nb :- c.\nc.\n", ":- t."},
    {"corte_en_objetivo",
     "member(X, [X|_]).\nmember(X, [_|T]) :- member(X, T).\n", ":- member(X, [a,b,c]), !."},
    {"corte_objetivo_y_clausula", "p(X) :- !, q(X).\np(b).\nq(a).\nq(c).\n", ":- p(X), !."},
    {"maximo", "max(X, Y, X) :- X >= Y, !.\nmax(_, Y, Y).\n", ":- max(3, 5, M), max(7, M, N)."},
    {"corte_tras_prueba",
     "r(1).\nr(2).\nr(3).\ns(X) :- r(X), X > 1, !.\ns(0).\nt(X, Y) :- s(X), r(Y).\nt(9, 9).\n",
     ":- t(X, Y)."},
    {"corte_en_medio_del_objetivo", "r(1).\nr(2).\nr(3).\n", ":- r(X), !, r(Y)."},
    {"call_opaco_al_corte", "r(1).\nr(2).\nr(3).\n", ":- r(X), call(!)."},
    {"negacion_por_fallo",
     "p(a).\nno_p(X) :- p(X), !, fail.\nno_p(_).\nr(a).\nr(b).\nr(c).\n", ":- r(X), no_p(X)."},
    {"varias_clausulas_con_corte",
     "f(X) :- g(X), !.\nf(X) :- h(X), !.\nf(z).\ng(a).\ng(b).\nh(c).\nk(X) :- h(X), !.\n"
     "k(X) :- g(X).\n",
     ":- f(X), k(Y)."},
    {"corte_bajo_otra_llamada",
     "a(X) :- b(X).\na(4).\nb(X) :- c(X), !.\nb(3).\nc(1).\nc(2).\n", ":- a(X)."},
    {"respuestas_con_variables",
     "app([], L, L).\napp([H|T], L, [H|R]) :- app(T, L, R).\n", ":- app(X, Y, [a,b|Z]), !."},
    {"dos_cortes_en_un_cuerpo", "p(X) :- q(X), !, r(X), !.\np(9).\nq(1).\nq(2).\nr(1).\nr(1).\n",
     ":- p(X)."},
};

INSTANTIATE_TEST_SUITE_P(Motor, CortesComoProlog, testing::ValuesIn(casos_prolog),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace quilvar
