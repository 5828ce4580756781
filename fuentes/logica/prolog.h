// The embedded Prolog system: the only door to SWI-Prolog.
//
// It reads Prolog text with variable names and syntax errors, converts terms both ways,
// evaluates arithmetic and the comparison and type-test built-ins, performs the output literals,
// and writes terms with the system's own quoted writer (the reference our writer is checked
// against). Every Prolog exception comes back as `error_prolog` holding its written form.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logica/termino.h"

namespace quilvar::prolog {

// Starts the Prolog system once per process; later calls do nothing.
void iniciar();

struct error_prolog : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file could not be opened (missing, unreadable, a directory, ...).
struct error_apertura : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct error_sintaxis : std::runtime_error {
    error_sintaxis(std::string id, long fila)
        : std::runtime_error("syntax error: " + id), identificador(std::move(id)), linea(fila) {}
    std::string identificador;  // the reader's own word: operator_expected, ...
    long linea;
};

struct termino_leido {
    termino t;
    lista_nombres nombres;  // the reader's named variables, in order of first appearance
};

// Reads up to `maximo` terms of a file (all when 0), stopping at end of file. `codificacion` forces the Prolog system's name of an encoding (iso_latin_1 for language
// files); without it a file that is not valid UTF-8 is read as Latin-1.
[[nodiscard]] std::vector<termino_leido> leer_fichero(const std::string& ruta,
                                                      std::size_t maximo = 0,
                                                      const char* codificacion = nullptr);

// Reads the first term of a text; nullopt at end of text.
[[nodiscard]] std::optional<termino_leido> leer_texto(std::string_view texto);

// The Prolog system's writeq of a term, each variable written as its name in `nombres`
// (a text that is not a valid variable name shows as '$VAR'(Text)); variables without a name
// get the system's _G form.
[[nodiscard]] std::string escribir_q(termino t, const lista_nombres& nombres = {});

// Left is Expr: the value of Expr.
[[nodiscard]] termino evaluar(termino expresion);
// A comparison or type test, run once on fresh unbound variables.
[[nodiscard]] bool probar(termino literal);
// The term that List describes, as T =.. List builds it for an unbound T.
[[nodiscard]] termino construir_univ(termino lista);
// write/1, writeln/1 or nl/0 on standard output, in the system's own notation.
void escribir_salida(termino literal);

}  // namespace quilvar::prolog
