/*
 * Tests for the layer that reads program and goal files into clause records, names their
 * variables, splits clause bodies, completes file names with .pl and renames clauses apart.
 * Helpers turn each outcome into a string that can be compared: resultado flattens an
 * error_mensaje into its key and arguments, clausula reads one clause from text and passes it
 * through completar_nv and tokenizar_termino, and texto_nombres and texto_cuerpo print names and
 * body literals. File tests write their content into a directorio_temporal, then compare the
 * flattened outcome with the expected text after each '$' is replaced by the real path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "logica/hbvs.h"
#include "logica/mensajes.h"
#include "logica/prolog.h"
#include "ficheros_temporales.h"

namespace quilvar {
namespace {

using pruebas::directorio_temporal;

// "ok" or the message: key, then each argument, separated by '|'.
template <typename F>
std::string resultado(F&& leer) {
    // Only error_mensaje is caught. Any other exception escapes to gtest, which reports it as a
    // test failure rather than as a compared string.
    try {
        leer();
        return "ok";
    } catch (const error_mensaje& e) {
        // For key error_lectura_fichero with arguments path, operator_expected and 1, this builds
        // "error_lectura_fichero|path|operator_expected|1".
        std::string r = e.clave;
        for (const auto& a : e.argumentos) r += "|" + a;
        return r;
    }
}

hbv clausula(std::string_view texto, int numero = 1) {
    const auto l = prolog::leer_texto(texto);
    EXPECT_TRUE(l.has_value()) << texto;
    // numero becomes the clause number of the record. completar_nv first gives names to the
    // reader's unnamed variables, so every variable in the hbv has a name.
    return tokenizar_termino(numero, l->t, completar_nv(l->t, l->nombres));
}

std::string texto_nombres(const lista_nombres& n) {
    std::string r;
    // Joins with commas and no trailing separator. An empty list gives an empty string.
    for (const auto& e : n) r += (r.empty() ? "" : ",") + std::string(e.nombre.texto());
    return r;
}

std::string texto_cuerpo(const std::vector<termino>& cuerpo, const lista_nombres& n) {
    std::string r;
    // Literals are joined with " ; " so that a literal which itself holds a comma or semicolon,
    // such as "a,b" or "a;!", still reads as one literal.
    for (const termino l : cuerpo) r += (r.empty() ? "" : " ; ") + prolog::escribir_q(l, n);
    return r;
}

// --- reading files: every bad input is read or refused with its message, never a crash.

struct caso_fichero {
    const char* nombre;
    std::string contenido;
    // The same name is used both for the file written in the temporary directory and for the trace
    // label.
    std::string esperado;  // "ok" or the message, "|" between key and arguments ($ is the path)
};

std::string sustituir_ruta(std::string texto, const std::string& ruta) {
    // The search resumes after the inserted path, so a '$' inside the path itself is never
    // replaced again.
    for (auto p = texto.find('$'); p != std::string::npos; p = texto.find('$', p + ruta.size())) {
        texto.replace(p, 1, ruta);
    }
    return texto;
}

// Builds n nested f( around a. With n = 2 the first-argument form is f(f(a,b),b), which nests
// through the first argument; the other form is f(f(a)).
std::string anidado(std::size_t n, bool en_primer_argumento) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += "f(";
    t += "a";
    for (std::size_t i = 0; i < n; ++i) t += en_primer_argumento ? ",b)" : ")";
    return t;
}

TEST(LeerPrograma, FicherosMalosSeLeenOSeRechazanConSuMensaje) {
    // Every byte value from 0 to 255 appears four times, 1024 bytes in all. The four newline bytes
    // are why the end_of_file error below is reported at row 5.
    std::string binario;
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        for (int b = 0; b < 256; ++b) binario += static_cast<char>(b);
    }
    // The last argument of each error is the row where the clause starts. In tercera.pl, q(b) on
    // row 4 completes the bad clause, yet row 3, where p(a) begins, is reported. hondo_convertido
    // refuses 6000 levels of first-argument nesting while hondo_aceptado reads 4000, so the depth
    // limit lies between the two. In operadores.pl the first deep clause, on row 3, is the one
    // reported. In error_antes.pl the syntax error on row 1 comes before the deep term.
    // lista_larga and cuerpo_largo show that length alone is not depth.
    const std::vector<caso_fichero> casos{
        {"vacio.pl", "", "ok"},
        {"solo_blancos.pl", "  \n\n% nothing here\n", "ok"},
        {"balance.pl", "p(a).\nq :- .\n", "error_lectura_fichero|$|operator_balance|2"},
        {"operador.pl", "p q.\n", "error_lectura_fichero|$|operator_expected|1"},
        {"numero.pl", "x(0x).\n", "error_lectura_fichero|$|illegal_number|1"},
        {"tercera.pl", "\n\np(a)\nq(b).\n", "error_lectura_fichero|$|operator_expected|3"},
        {"sin_punto.pl", "p(a", "error_lectura_fichero|$|end_of_file|1"},
        {"atomo_abierto.pl", "p.\np('abc).\n",
         "error_lectura_fichero|$|end_of_file_in_quoted(')|2"},
        {"binario.pl", binario, "error_lectura_fichero|$|end_of_file|5"},
        {"hondo.pl", "p(" + anidado(100000, false) + ").\n",
         "error_lectura_fichero|$|termino_demasiado_profundo|1"},
        {"hondo_izquierda.pl", "q.\n\np(" + anidado(100000, true) + ").\n",
         "error_lectura_fichero|$|termino_demasiado_profundo|3"},
        {"hondo_convertido.pl", "p(" + anidado(6000, true) + ").\n",
         "error_lectura_fichero|$|termino_demasiado_profundo|1"},
        {"operadores.pl", "p.\n\np :- a" + [] {
             std::string l;
             for (int i = 0; i < 100000; ++i) l += " - a";
             return l;
         }() + ".\nq :- " + [] {
             std::string l;
             for (int i = 0; i < 100000; ++i) l += "\\+ ";
             return l;
         }() + "a.\n",
         "error_lectura_fichero|$|termino_demasiado_profundo|3"},
        {"error_antes.pl", "p q.\np(" + anidado(100000, false) + ").\n",
         "error_lectura_fichero|$|operator_expected|1"},
        // Brackets inside quotes, comments and character codes are text, not nesting.
        {"parentesis_citados.pl", "p('" + std::string(20000, '(') + "', \"" + std::string(20000, '[') +
             "\").\n% " + std::string(20000, '{') + "\n/* " + std::string(20000, '(') +
             " */ q(0'(, 0'[, 0'\\x28\\, '\\x28\\(', 0''', 16'FF, 'it''s(').\n",
         "ok"},
        {"hondo_aceptado.pl", "p(" + anidado(4000, true) + ").\n", "ok"},
        {"lista_larga.pl", [] {
             std::string l = "p([a";
             for (int i = 0; i < 100000; ++i) l += ",X" + std::to_string(i);
             return l + "]).\n";
         }(), "ok"},
        {"cuerpo_largo.pl", [] {
             std::string l = "p :- a";
             for (int i = 0; i < 4000; ++i) l += ", a";
             return l + ".\n";
         }(), "ok"},
    };
    const directorio_temporal dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = dir.escribir(c.nombre, c.contenido);
        // The returned program is discarded. Only whether reading throws, and with which message,
        // is compared.
        const std::string obtenido = resultado([&] { (void)leer_programa(ruta); });
        EXPECT_EQ(obtenido, sustituir_ruta(c.esperado, ruta));
        // If the reader reports a name error for a file the test has just written, the file is
        // opened directly with prolog::leer_fichero. Should that throw as well, its reason is
        // reported.
        if (obtenido.rfind("error_nombre_fichero", 0) == 0) {
            try {
                (void)prolog::leer_fichero(ruta);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the file could not be opened: " << e.what();
            }
        }
    }
}

// Cases: a missing file, a directory named with .pl, "carpeta", which completes to that directory,
// a directory path ending in '/', and the empty name. Both readers must report the name exactly as
// it was given, not the completed one.
TEST(LeerPrograma, FicherosQueNoSeAbren) {
    const directorio_temporal dir;
    std::filesystem::create_directories(dir.ruta("carpeta.pl"));
    std::filesystem::create_directories(dir.ruta("otra"));
    for (const std::string& nombre : {dir.ruta("no_existe"), dir.ruta("carpeta.pl"),
                                     dir.ruta("carpeta"), dir.ruta("otra") + "/", std::string()}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(resultado([&] { (void)leer_programa(nombre); }), "error_nombre_fichero|" + nombre);
        EXPECT_EQ(resultado([&] { (void)leer_objetivo(nombre); }), "error_nombre_fichero|" + nombre);
    }
}

TEST(LeerPrograma, MensajeDeFicheroAusenteMuestraElNombreDado) {
    try {
        (void)leer_programa("prueba");
        FAIL() << "a missing file was read";
    } catch (const error_mensaje& e) {
        // The message shows the bare name "prueba", not the completed name with .pl.
        EXPECT_EQ(std::string(e.what()), "No se ha encontrado \n\nprueba");
    }
}

TEST(LeerPrograma, MensajeDeSintaxis) {
    const directorio_temporal dir;
    const auto ruta = dir.escribir("malo.pl", "p(a).\n\np q.\n");
    try {
        (void)leer_programa(ruta);
        FAIL() << "a syntax error was read";
    } catch (const error_mensaje& e) {
        // The message carries the full path, the reader's error word and row 3, where "p q."
        // starts.
        EXPECT_EQ(std::string(e.what()), "Error de sintexis en " + ruta + "\noperator_expected\nFila : 3");
    }
}

TEST(LeerPrograma, ConYSinExtensionAbrenElMismoFichero) {
    const directorio_temporal dir;
    const auto ruta = dir.escribir("programa.pl", "p(X) :- q(X, _).\nq(a, b).\n");
    // Dropping the last three characters removes ".pl". The reader adds the extension back, so
    // both calls open the same file.
    const auto sin = leer_programa(ruta.substr(0, ruta.size() - 3));
    const auto con = leer_programa(ruta);
    ASSERT_EQ(sin.size(), 2u);
    ASSERT_EQ(con.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(prolog::escribir_q(sin[i].cabeza, sin[i].nombres),
                  prolog::escribir_q(con[i].cabeza, con[i].nombres));
    }
}

TEST(LeerPrograma, NumeraLasClausulasYParaEnEndOfFile) {
    const directorio_temporal dir;
    // The directive becomes clause 1 and end_of_file ends the reading, so r. is never read and
    // three clauses result.
    const auto ruta = dir.escribir("p.pl", ":- dynamic(p).\np(1).\nq :- p(_).\nend_of_file.\nr.\n");
    const auto p = leer_programa(ruta);
    ASSERT_EQ(p.size(), 3u);
    std::vector<std::string> vistas;
    for (const auto& c : p) {
        vistas.push_back(std::to_string(c.numero) + " " + prolog::escribir_q(c.cabeza, c.nombres) +
                         " / " + texto_cuerpo(c.cuerpo, c.nombres));
    }
    // A directive is a fact whose head is the whole term.
    EXPECT_EQ(vistas, (std::vector<std::string>{"1 :-dynamic p / ", "2 p(1) / ", "3 q / p(_A)"}));
}

// Each clause holds both an anonymous variable and named variables, so every record needs its own
// name list.
TEST(LeerPrograma, DiezMilClausulas) {
    const directorio_temporal dir;
    std::string texto;
    for (int i = 0; i < 10000; ++i) {
        texto += "p(" + std::to_string(i) + ", X, [X|Y]) :- q(Y), r(X, _).\n";
    }
    const auto p = leer_programa(dir.escribir("grande.pl", texto));
    ASSERT_EQ(p.size(), 10000u);
    // Numbering starts at 1, so the ten-thousandth clause has number 10000.
    EXPECT_EQ(p.back().numero, 10000);
    EXPECT_EQ(prolog::escribir_q(p.back().cabeza, p.back().nombres), "p(9999,X,[X|Y])");
    // The anonymous variable gets _A first, then X and Y follow in reading order.
    EXPECT_EQ(texto_nombres(p.back().nombres), "_A,X,Y");
}

// Bytes that are not valid UTF-8 are taken as Latin-1 and stored as their UTF-8 encoding. That is
// why the atom and string of the Latin-1 file match the UTF-8 file byte for byte.
TEST(LeerPrograma, BytesQueNoSonUtf8SeLeenComoLatin1) {
    const directorio_temporal dir;
    const auto latin = leer_programa(dir.escribir("latin.pl", "p('a\xf1o', \"\xe9t\xe9\").\n"));
    const auto utf8 = leer_programa(dir.escribir("utf8.pl", "p('a\xc3\xb1o', \"\xc3\xa9t\xc3\xa9\").\n"));
    ASSERT_EQ(latin.size(), 1u);
    ASSERT_EQ(utf8.size(), 1u);
    EXPECT_EQ(latin[0].cabeza.argumento(0).valor_atomo().texto(), "a\xc3\xb1o");
    EXPECT_EQ(latin[0].cabeza.argumento(1).valor_cadena(), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(iguales(latin[0].cabeza, utf8[0].cabeza));
}

// --- the goal file

TEST(LeerObjetivo, FormasDelFichero) {
    // The goal must be a directive: an empty file, a fact or a rule all give error_creacion_arbol.
    // Only the first clause is read, so the text after it in resto_ignorado.pl is never parsed.
    const std::vector<caso_fichero> casos{
        {"vacio.pl", "", "error_creacion_arbol|objetivo(systax error in objetive file)"},
        {"sin_directiva.pl", "p(X).\n", "error_creacion_arbol|objetivo(systax error in objetive file)"},
        {"regla.pl", "p :- q.\n", "error_creacion_arbol|objetivo(systax error in objetive file)"},
        {"sintaxis.pl", ":- p(.\n", "error_lectura_fichero|$|end_of_clause|1"},
        {"resto_ignorado.pl", ":- p.\nesto no es prolog\n", "ok"},
        {"hondo.pl", ":- p(" + anidado(100000, false) + ").\n",
         "error_lectura_fichero|$|termino_demasiado_profundo|1"},
    };
    const directorio_temporal dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = dir.escribir(c.nombre, c.contenido);
        EXPECT_EQ(resultado([&] { (void)leer_objetivo(ruta); }), sustituir_ruta(c.esperado, ruta));
    }
}

TEST(LeerObjetivo, NombresConLaReglaDeLosDigitos) {
    const directorio_temporal dir;
    const auto o = leer_objetivo(dir.escribir("objetivo.pl", ":- p(X), q(X1, _).\n"));
    ASSERT_EQ(o.resolvente.size(), 2u);
    // _A is created for _ and comes first. X1 ends in a digit, so it becomes X1A, while X is left
    // unchanged.
    EXPECT_EQ(texto_nombres(o.nombres), "_A,X,X1A");
    EXPECT_TRUE(o.nombres[0].variable.mismo(o.resolvente[1].argumento(1)));
    EXPECT_TRUE(o.nombres[1].variable.mismo(o.resolvente[0].argumento(0)));
    EXPECT_TRUE(o.nombres[2].variable.mismo(o.resolvente[1].argumento(0)));
    EXPECT_EQ(texto_cuerpo(o.resolvente, o.nombres), "p(X) ; q(X1A,_A)");
}

// An "A" is appended only when the last character is a digit: X1 gives X1A and _0 gives _0A, while
// A1b is kept because it ends in b. Each variable keeps its identity.
TEST(ExaminarNombreVariables, SoloLosNombresQueAcabanEnCifra) {
    const std::vector<std::pair<std::string, std::string>> casos{
        {"X", "X"}, {"X1", "X1A"}, {"X12", "X12A"}, {"_A", "_A"}, {"A1b", "A1b"}, {"_0", "_0A"},
    };
    lista_nombres entrada;
    for (const auto& [nombre, _] : casos) entrada.push_back({internar(nombre), termino::variable_nueva()});
    const auto salida = examinar_nombre_variables(entrada);
    ASSERT_EQ(salida.size(), casos.size());
    for (std::size_t i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(salida[i].nombre.texto(), casos[i].second);
        EXPECT_TRUE(salida[i].variable.mismo(entrada[i].variable));
    }
}

// --- clause records

TEST(TokenizarTermino, CuerposYCortes) {
    struct caso {
        const char* texto;
        std::string cuerpo;
        bool corte;
    };
    const std::vector<caso> casos{
        {"p :- !, q.", "! ; q", true},
        {"p :- q, !.", "q ; !", true},
        {"p :- call(!).", "call(!)", false},
        {"p(X) :- X.", "X", false},
        {"p(X) :- a, X.", "a ; X", false},
        {"p :- ((a, b), c).", "a,b ; c", false},
        {"p :- true.", "true", false},
        {"p :- (a ; !).", "a;!", false},
        {"p :- \\+ a, (b -> c).", "\\+a ; b->c", false},
        {"p.", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const hbv h = clausula(c.texto);
        EXPECT_EQ(texto_cuerpo(h.cuerpo, h.nombres), c.cuerpo);
        EXPECT_EQ(h.corte, c.corte);
    }
    // The body variable stays the head's variable, not a call or a cut.
    const hbv h = clausula("p(X) :- X.");
    ASSERT_EQ(h.cuerpo.size(), 1u);
    EXPECT_TRUE(h.cuerpo[0].mismo(h.cabeza.argumento(0)));
}

// The first anonymous variable is named _A and each later one takes the next character.
TEST(CompletarNv, AnonimasPrimeroYContadorSinVuelta) {
    const hbv h = clausula("p(_, _) :- q.");
    EXPECT_EQ(texto_nombres(h.nombres), "_A,_B");
    EXPECT_TRUE(h.nombres[0].variable.mismo(h.cabeza.argumento(0)));
    EXPECT_TRUE(h.nombres[1].variable.mismo(h.cabeza.argumento(1)));
    EXPECT_EQ(texto_cuerpo(h.cuerpo, h.nombres), "q");

    std::string muchas = "p(";
    for (int i = 0; i < 28; ++i) muchas += i ? ", _" : "_";
    const hbv m = clausula(muchas + ").");
    ASSERT_EQ(m.nombres.size(), 28u);
    // The 26th name is _Z. The 27th and 28th take the characters that follow Z, '[' and '\', which
    // shows the counter keeps counting and does not wrap.
    EXPECT_EQ(m.nombres[25].nombre.texto(), "_Z");
    EXPECT_EQ(m.nombres[26].nombre.texto(), "_[");
    EXPECT_EQ(m.nombres[27].nombre.texto(), "_\\");

    // Named variables are skipped by the counter, and keep the reader's order after the new ones.
    const hbv n = clausula("p(Y, _, X, _, Y).");
    EXPECT_EQ(texto_nombres(n.nombres), "_A,_B,Y,X");
    EXPECT_EQ(prolog::escribir_q(n.cabeza, n.nombres), "p(Y,_A,X,_B,Y)");
}

// The check is case-sensitive and needs the dot: "a.PL" and "pl" both get .pl appended, while
// ".pl" is kept and "" becomes ".pl".
TEST(NombreCompleto, SoloSeAnadePlCuandoFalta) {
    const std::vector<std::pair<std::string, std::string>> casos{
        {"ejemplos/programa", "ejemplos/programa.pl"}, {"ejemplos/programa.pl", "ejemplos/programa.pl"},
        {"a.PL", "a.PL.pl"}, {"a.p", "a.p.pl"}, {"pl", "pl.pl"}, {".pl", ".pl"}, {"", ".pl"},
    };
    for (const auto& [dado, esperado] : casos) EXPECT_EQ(nombre_completo(dado), esperado) << dado;
}

// --- renaming apart

class Renombrar : public ::testing::Test {
protected:
    // Three clauses numbered 1 to 3. The third has anonymous variables in both its head and its
    // body, so renaming must reach the generated names too.
    programa p{clausula("app([], L, L).", 1), clausula("app([X|Xs], Ys, [X|Zs]) :- app(Xs, Ys, Zs).", 2),
               clausula("q(_, Y) :- r(Y, _).", 3)};
};

TEST_F(Renombrar, SufijoEnLosNombresYFormaIntacta) {
    // Suffix 12 is appended to every variable name, including the generated _A and _B. The clause
    // number, the cut flag, the body length and the head functor stay unchanged.
    const programa r = renombrar_programa(12, p);
    ASSERT_EQ(r.size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(r[i].numero, p[i].numero);
        EXPECT_EQ(r[i].corte, p[i].corte);
        EXPECT_EQ(r[i].cuerpo.size(), p[i].cuerpo.size());
        EXPECT_EQ(r[i].cabeza.nombre(), p[i].cabeza.nombre());
        EXPECT_EQ(r[i].cabeza.aridad(), p[i].cabeza.aridad());
    }
    EXPECT_EQ(prolog::escribir_q(r[1].cabeza, r[1].nombres), "app([X12|Xs12],Ys12,[X12|Zs12])");
    EXPECT_EQ(texto_cuerpo(r[1].cuerpo, r[1].nombres), "app(Xs12,Ys12,Zs12)");
    EXPECT_EQ(prolog::escribir_q(r[2].cabeza, r[2].nombres), "q(_A12,Y12)");
    EXPECT_EQ(texto_cuerpo(r[2].cuerpo, r[2].nombres), "r(Y12,_B12)");
}

TEST_F(Renombrar, DosRenombradosNoCompartenVariables) {
    const programa a = renombrar_programa(1, p);
    // Both renamings use the same suffix on purpose: distinct variables must still come from fresh
    // creation, not from the name.
    const programa b = renombrar_programa(1, p);
    std::vector<termino> todas;
    for (const programa* q : {static_cast<const programa*>(&p), &a, &b}) {
        for (const auto& c : *q) {
            std::vector<termino> ts{c.cabeza};
            ts.insert(ts.end(), c.cuerpo.begin(), c.cuerpo.end());
            const auto libres = variables_libres(ts);
            // Each free variable of a clause has exactly one entry in its name list.
            EXPECT_EQ(libres.size(), c.nombres.size());
            todas.insert(todas.end(), libres.begin(), libres.end());
        }
    }
    std::vector<std::uint64_t> ids;
    for (const termino v : todas) ids.push_back(v.id_variable());
    // After sorting, any variable id repeated across the original and the two copies would sit
    // next to its twin, and adjacent_find would find it.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a variable is shared";
    // The same variable keeps one new variable everywhere in a clause.
    EXPECT_TRUE(a[1].cabeza.argumento(0).argumento(0).mismo(a[1].cabeza.argumento(2).argumento(0)));
}

}  // namespace
}  // namespace quilvar
