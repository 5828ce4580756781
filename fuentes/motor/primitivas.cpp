/*
 * Classifies a selected literal against fixed tables of interned functors, and takes one step for
 * the built-ins the engine decides itself. clasificar_literal tries comparisons and type tests
 * first, then is, =.., call, =, \=, output and cut. Everything else goes to the program.
 * paso_primitivo returns the single child's unifier, or nullopt for a failure leaf, and hands
 * evaluation, comparison, univ construction and printing to the prolog layer.
 */
#include "motor/primitivas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "logica/prolog.h"

namespace quilvar {

namespace {

struct functor {
    atomo nombre;
    std::size_t aridad;
};

functor con_nombre(std::string_view nombre, std::size_t aridad) {
    return {internar(nombre), aridad};
}

const std::vector<functor>& relaciones() {
    // Built on first call. Every entry has arity 1 or 2.
    static const std::vector<functor> tabla = [] {
        std::vector<functor> t;
        for (const char* n : {">", "<", "=<", ">=", "=\\=", "=:=", "==", "\\==", "=@=", "\\=@=",
                              "@<", "@=<", "@>", "@>="}) {
            t.push_back(con_nombre(n, 2));
        }
        for (const char* n : {"var", "nonvar", "integer", "float", "number", "atom", "string",
                              "atomic", "compound", "callable", "ground"}) {
            t.push_back(con_nombre(n, 1));
        }
        return t;
    }();
    return tabla;
}

// Arity 0 means a plain atom, which is how nl is written.
bool es(termino l, const functor& f) {
    return f.aridad == 0 ? l.es_atomo(f.nombre) : l.es_functor(f.nombre, f.aridad);
}

}  // namespace

bool es_rel_o_mp(termino literal) {
    // Every table entry is compound, so anything else is rejected without a lookup.
    if (!literal.es_compuesto()) return false;
    const auto& t = relaciones();
    return std::any_of(t.begin(), t.end(), [&](const functor& f) { return es(literal, f); });
}

bool es_salida_pantalla(termino literal) {
    static const functor write = con_nombre("write", 1), writeln = con_nombre("writeln", 1),
                         nl = con_nombre("nl", 0);
    return es(literal, write) || es(literal, writeln) || es(literal, nl);
}

clase_literal clasificar_literal(termino literal) {
    static const functor is = con_nombre("is", 2), univ = con_nombre("=..", 2),
                         call = con_nombre("call", 1), igual = con_nombre("=", 2),
                         distinto = con_nombre("\\=", 2);
    // A variable literal goes to the comparisons, whose evaluation reports the instantiation
    // error as the Prolog system words it.
    if (literal.es_variable() || es_rel_o_mp(literal)) return clase_literal::relacion;
    if (es(literal, is)) return clase_literal::aritmetica;
    if (es(literal, univ)) return clase_literal::univ;
    if (es(literal, call)) return clase_literal::llamada;
    if (es(literal, igual)) return clase_literal::igualdad;
    if (es(literal, distinto)) return clase_literal::distincion;
    if (es_salida_pantalla(literal)) return clase_literal::salida;
    // `!` is an atom, so it is tested apart from the functor tables.
    if (literal.es_atomo(atomos::corte())) return clase_literal::corte;
    return clase_literal::programa;
}

std::optional<sustitucion> paso_primitivo(clase_literal clase, termino literal) {
    switch (clase) {
        case clase_literal::relacion:
            // Success gives an empty unifier: the child is the resolvent without the selected
            // literal.
            if (prolog::probar(literal)) return sustitucion{};
            return std::nullopt;
        case clase_literal::aritmetica:
            // X is 1+2 unifies X with 3. 5 is 2+2 fails to unify and gives a failure leaf.
            return umg(literal.argumento(0), prolog::evaluar(literal.argumento(1)));
        case clase_literal::univ: {
            const termino t = literal.argumento(0), lista = literal.argumento(1);
            // An unbound left side is built from the list, then unified.
            if (t.es_variable()) return umg(prolog::construir_univ(lista), t);
            std::vector<termino> partes;
            // Otherwise the term is taken apart: f(a,b) gives [f,a,b] and an atomic term gives
            // [t]. The result is unified with the right side.
            if (t.es_compuesto()) {
                partes.push_back(termino::de_atomo(t.nombre()));
                const auto args = t.argumentos();
                partes.insert(partes.end(), args.begin(), args.end());
            } else {
                partes.push_back(t);
            }
            return umg(termino::lista(partes), lista);
        }
        case clase_literal::igualdad: return umg(literal.argumento(0), literal.argumento(1));
        case clase_literal::distincion:
            // \= succeeds exactly when unification fails. The unifier is dropped, so no binding
            // reaches the child.
            if (umg(literal.argumento(0), literal.argumento(1))) return std::nullopt;
            return sustitucion{};
        case clase_literal::salida:
            // The output happens while the tree is built, once for each node that selects it.
            prolog::escribir_salida(literal);
            return sustitucion{};
        case clase_literal::llamada:
        // These classes are expanded by the caller. Passing them here gives nullopt.
        case clase_literal::corte:
        case clase_literal::programa: break;
    }
    return std::nullopt;
}

}  // namespace quilvar
