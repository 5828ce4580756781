/*
 * Turns program and goal files into engine records: leer_terminos reads terms through the Prolog
 * reader and maps its failures to user messages, leer_programa numbers each term and splits it
 * with tokenizar_termino, and leer_objetivo takes the single goal term apart into a resolvent.
 * Both fill in generated names for the variables the reader left unnamed. renombrar_clausula
 * copies a clause with fresh variables and suffixed names, drawing those names from a cache that
 * every thread shares under a lock.
 */
#include "logica/hbvs.h"

#include <map>
#include <mutex>

#include "logica/mensajes.h"
#include "logica/prolog.h"
#include "logica/umg.h"

namespace quilvar {

namespace {

// False whenever `s` is shorter than `fin`, so the compare never starts before the beginning of
// `s`.
bool termina_en(const std::string& s, std::string_view fin) {
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// Reads the terms of a file, turning the reader's failures into the user's messages.
std::vector<prolog::termino_leido> leer_terminos(const std::string& nombre, std::size_t maximo) {
    try {
        // A `maximo` of 0 reads every term; 1 stops after the first.
        return prolog::leer_fichero(nombre_completo(nombre), maximo);
    } catch (const prolog::error_apertura&) {
        // The messages carry the name as the caller gave it, not the one with ".pl" added.
        throw error_mensaje("error_nombre_fichero", {nombre});
    } catch (const prolog::error_sintaxis& e) {
        throw error_mensaje("error_lectura_fichero", {nombre, e.identificador, std::to_string(e.linea)});
    }
}

}  // namespace

std::string nombre_completo(const std::string& nombre_fichero) {
    // "familia" becomes "familia.pl"; "familia.pl" stays as it is.
    return termina_en(nombre_fichero, ".pl") ? nombre_fichero : nombre_fichero + ".pl";
}

programa leer_programa(const std::string& nombre_fichero) {
    programa p;
    int numero = 0;
    for (const auto& leido : leer_terminos(nombre_fichero, 0)) {
        // Clauses are numbered from 1 in file order.
        p.push_back(tokenizar_termino(++numero, leido.t, completar_nv(leido.t, leido.nombres)));
    }
    return p;
}

objetivo leer_objetivo(const std::string& nombre_fichero) {
    const auto leidos = leer_terminos(nombre_fichero, 1);
    // Only the first term is read, and it must be the one-argument form of atomos::si_entonces; an
    // empty file or any other term raises error_creacion_arbol.
    if (leidos.empty() || !leidos[0].t.es_functor(atomos::si_entonces(), 1)) {
        throw error_mensaje("error_creacion_arbol", {"objetivo(systax error in objetive file)"});
    }
    const termino meta = leidos[0].t.argumento(0);
    // The generated names come first, and then the digit rule applies to every name.
    return {lista_cuerpo(meta), examinar_nombre_variables(completar_nv(meta, leidos[0].nombres))};
}

hbv tokenizar_termino(int numero, termino t, const lista_nombres& nombres) {
    // Any term that is not the two-argument form is a fact, with an empty body and no cut.
    if (t.es_functor(atomos::si_entonces(), 2)) {
        auto cuerpo = lista_cuerpo(t.argumento(1));
        const bool corte = contiene_corte(cuerpo);
        return {numero, t.argumento(0), std::move(cuerpo), nombres, corte};
    }
    return {numero, t, {}, nombres, false};
}

std::vector<termino> lista_cuerpo(termino conjuncion) {
    std::vector<termino> literales;
    // Follows the right spine only: (a,(b,c)) gives [a,b,c], while ((a,b),c) gives [(a,b), c], and
    // a lone literal gives one element.
    while (conjuncion.es_functor(atomos::coma(), 2)) {
        literales.push_back(conjuncion.argumento(0));
        conjuncion = conjuncion.argumento(1);
    }
    literales.push_back(conjuncion);
    return literales;
}

bool contiene_corte(const std::vector<termino>& cuerpo) {
    for (const termino l : cuerpo) {
        // Only a body literal that is itself the cut atom counts; a cut nested inside another
        // literal is not seen.
        if (l.es_atomo(atomos::corte())) return true;
    }
    return false;
}

lista_nombres completar_nv(termino t, const lista_nombres& del_lector, char primer_contador) {
    lista_nombres resultado;
    // The counter moves on by character code and never wraps: the 27th unnamed variable is _[.
    unsigned char contador = static_cast<unsigned char>(primer_contador);
    std::vector<termino> libres;
    anadir_variables_libres(t, libres);
    // Free variables are visited in the order anadir_variables_libres gives; with X named by the
    // reader and two unnamed variables, the result is _A, _B, X.
    for (const termino v : libres) {
        bool nombrada = false;
        for (const auto& e : del_lector) {
            if (e.variable.mismo(v)) { nombrada = true; break; }
        }
        if (nombrada) continue;
        const char nombre[3] = {'_', static_cast<char>(contador), '\0'};
        resultado.push_back({internar(nombre), v});
        ++contador;
    }
    resultado.insert(resultado.end(), del_lector.begin(), del_lector.end());
    return resultado;
}

lista_nombres examinar_nombre_variables(lista_nombres nombres) {
    for (auto& e : nombres) {
        const auto texto = e.nombre.texto();
        if (!texto.empty() && texto.back() >= '0' && texto.back() <= '9') {
            // Only a final digit matters: "X1" becomes "X1A", while "X" and an empty name stay as
            // they are.
            e.nombre = internar(std::string(texto) + "A");
        }
    }
    return nombres;
}

atomo nombre_con_sufijo(atomo nombre, int sufijo) {
    // The cache is keyed by atom id and suffix, so internar runs once per pair; for example X with
    // 3 gives X3.
    static std::mutex cerrojo;
    static std::map<std::pair<std::uint32_t, int>, atomo> hechos;
    std::lock_guard bloqueo(cerrojo);
    auto [it, nuevo] = hechos.try_emplace({nombre.id, sufijo});
    if (nuevo) it->second = internar(std::string(nombre.texto()) + std::to_string(sufijo));
    return it->second;
}

hbv renombrar_clausula(const hbv& clausula, int sufijo) {
    // Every variable of a clause has an entry in its names list, so the list is its renaming.
    sustitucion renombre;
    // The number and the cut flag are kept; the names list is rebuilt entry by entry.
    hbv copia{clausula.numero, {}, {}, {}, clausula.corte};
    for (const auto& e : clausula.nombres) {
        const termino nueva = termino::variable_nueva();
        renombre.push_back({e.variable, nueva});
        copia.nombres.push_back({nombre_con_sufijo(e.nombre, sufijo), nueva});
    }
    copia.cabeza = aplicar(renombre, clausula.cabeza);
    copia.cuerpo = aplicar_lista(renombre, clausula.cuerpo);
    return copia;
}

programa renombrar_programa(int sufijo, const programa& p) {
    programa copia;
    copia.reserve(p.size());
    // Every clause gets the same suffix, but each one gets its own fresh variables.
    for (const auto& c : p) copia.push_back(renombrar_clausula(c, sufijo));
    return copia;
}

}  // namespace quilvar
