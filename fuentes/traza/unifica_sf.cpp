/*
 * Builds the printable, step-by-step unification trace of one tree arc. traza_de_nodo looks up the
 * node and its clause and passes them to unificasf. unificasf writes a header: the clause with
 * level-suffixed names, the previous goal, the selected atom, the engine's umg and the new goal.
 * It then re-reads the clause head and the parent's literal as terms, merges their name lists so
 * that equal names are one variable, and runs unifica. unifica loops over par_discordancia,
 * composing sigma and substituting, until the pair is equal or a row says it does not unify. Any
 * text that fails to read or write throws sin_traza, which unificasf turns into no trace.
 */
#include "traza/unifica_sf.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "logica/hbvs.h"
#include "logica/prolog.h"
#include "logica/umg.h"
#include "modelo/idioma.h"

namespace quilvar {

namespace {

// A text that does not read back, or a variable without a name: no trace at all.
struct sin_traza {};

// A read term, its names, and the letter to use next for unnamed variables, so that a second read
// can continue the lettering.
struct expresion {
    termino t;
    lista_nombres nombres;
    char siguiente_contador = 'A';
};

// Reads one text as a term, naming its unnamed variables _A, _B, ... from `contador` on.
expresion leer(const std::string& texto, char contador) {
    std::optional<prolog::termino_leido> leido;
    try {
        // The trailing " ." makes the text a complete clause for the reader; a read error and an
        // empty read both become sin_traza.
        leido = prolog::leer_texto(texto + " .");
    } catch (const std::exception&) {
        throw sin_traza{};
    }
    if (!leido) throw sin_traza{};
    auto nombres = completar_nv(leido->t, leido->nombres, contador);
    // The entries added by completar_nv are the formerly unnamed variables, so the counter moves
    // past them: reading from 'A' a text with two of them leaves 'C' as the next letter.
    const auto nuevos = nombres.size() - leido->nombres.size();
    return {leido->t, std::move(nombres), static_cast<char>(contador + static_cast<int>(nuevos))};
}

// Every free variable of t must have an entry in nombres, because a nameless variable cannot be
// shown; a missing name, or a writer exception, means no trace.
std::string escribir(termino t, const lista_nombres& nombres) {
    for (const termino v : variables_libres(std::span<const termino>(&t, 1))) {
        const bool nombrada = std::any_of(nombres.begin(), nombres.end(),
                                          [&](const entrada_nombre& e) { return e.variable.mismo(v); });
        if (!nombrada) throw sin_traza{};
    }
    try {
        return prolog::escribir_q(t, nombres);
    } catch (const std::exception&) {
        throw sin_traza{};
    }
}

// The clause's own text with the node's level after every variable name.
expresion actualizar_nivel(const std::string& texto, int nivel) {
    expresion e = leer(texto, 'A');
    // Every entry gets the level suffix, including the _A-style names that leer has just given.
    for (auto& entrada : e.nombres) entrada.nombre = nombre_con_sufijo(entrada.nombre, nivel);
    return e;
}

// Round-trips the text through reading and writing, so that the written form carries the suffixed
// names.
std::string suffixed(const std::string& texto, int nivel) {
    const auto e = actualizar_nivel(texto, nivel);
    return escribir(e.t, e.nombres);
}

// Goal list of the trace: the literals joined with ", " and a full stop after the last.
std::string lista_objetivos(const std::vector<std::string>& objetivo) {
    std::string texto;
    for (std::size_t i = 0; i < objetivo.size(); ++i) {
        if (i > 0) texto += ", ";
        texto += objetivo[i];
    }
    // The full stop is added only after a non-empty list; an empty goal gives an empty string.
    if (!objetivo.empty()) texto += '.';
    return texto;
}

// The clause as the trace lists it: its number and head, then for a rule ":-" with each body
// literal on its own indented line, commas between them and a full stop after the last.
std::string crear_lista_p(const informacion_programa& clausula, int nivel) {
    std::string texto = std::to_string(clausula.numero_nodo) + ' ' + suffixed(clausula.cabeza, nivel);
    if (clausula.cuerpo.empty()) return texto + '.';
    texto += ":-";
    for (std::size_t i = 0; i < clausula.cuerpo.size(); ++i) {
        texto += "\n       ";
        texto += suffixed(clausula.cuerpo[i], nivel);
        texto += i + 1 < clausula.cuerpo.size() ? ',' : '.';
    }
    return texto;
}

// iguales means no disagreement is left; no_unifican3 fails at step 3 (constants or functors
// differ); no_unifican4 fails at step 4 (occur check); hay_discordancia carries a variable-term
// pair to bind.
enum class forma_discordancia { iguales, no_unifican3, no_unifican4, hay_discordancia };

struct discordancia {
    forma_discordancia forma = forma_discordancia::iguales;
    std::string_view razon;
    termino a, b;  // the pair; for the variable cases the variable first
};

// Anything that is neither a variable nor a compound counts as a constant.
bool es_constante(termino t) { return !t.es_variable() && !t.es_compuesto(); }

// The first row of the disagreement table that holds, walking argument pairs from the left. The
// walk keeps its own stack so that a long list does not recurse once per element.
discordancia par_discordancia(termino e0, termino f0) {
    // Pairs are popped from the back and arguments are pushed in reverse, so pairs are examined
    // left to right and depth first: for f(a,g(X)) against f(b,g(Y)), the a/b pair is found before
    // anything inside g.
    std::vector<std::pair<termino, termino>> pendientes{{e0, f0}};
    while (!pendientes.empty()) {
        const auto [e, f] = pendientes.back();
        pendientes.pop_back();
        if (es_constante(e) && es_constante(f)) {
            if (iguales(e, f)) continue;
            return {forma_discordancia::no_unifican3, "Constantes distintas", e, f};
        }
        // A variable against a constant is returned with the variable first, whichever side it was
        // on.
        if (es_constante(e) && f.es_variable()) return {forma_discordancia::hay_discordancia, {}, f, e};
        if (e.es_variable() && es_constante(f)) return {forma_discordancia::hay_discordancia, {}, e, f};
        if (e.es_variable() && f.es_variable()) {
            if (e.mismo(f)) continue;
            return {forma_discordancia::hay_discordancia, {}, e, f};
        }
        // From here on at least one side is compound, so a constant on either side is a mismatch.
        if (es_constante(e)) return {forma_discordancia::no_unifican3, "Constante y funtor", e, f};
        if (es_constante(f)) return {forma_discordancia::no_unifican3, "Funtor y constante", e, f};
        if (e.es_variable()) {
            // A variable against a compound is a binding pair only when the variable does not
            // occur in the compound; otherwise the pair fails at the occur-check step.
            if (no_aparece(e, f)) return {forma_discordancia::hay_discordancia, {}, e, f};
            return {forma_discordancia::no_unifican4, "Hay occur check ", e, f};
        }
        if (f.es_variable()) {
            if (no_aparece(f, e)) return {forma_discordancia::hay_discordancia, {}, f, e};
            return {forma_discordancia::no_unifican4, "Hay occur check ", f, e};
        }
        // Only compounds with the same name and arity have their arguments compared; any other
        // pair of compounds is reported as differing functors.
        if (e.nombre() == f.nombre() && e.aridad() == f.aridad()) {
            const auto ae = e.argumentos(), af = f.argumentos();
            for (std::size_t i = ae.size(); i-- > 0;) pendientes.emplace_back(ae[i], af[i]);
            continue;
        }
        return {forma_discordancia::no_unifican3, "Funtores distintos ", e, f};
    }
    // The stack has emptied without a disagreement, so the default iguales result with empty terms
    // is returned.
    return {};
}

// Holds references to the text table and the name list, so both must outlive the writer; calling
// it writes a term with those names, and indexing it fetches a message text.
class escritor_traza {
public:
    escritor_traza(const idioma& textos, const lista_nombres& nombres) : m_textos(textos), m_nombres(nombres) {}

    std::string operator()(termino t) const { return escribir(t, m_nombres); }
    std::string_view operator[](std::string_view clave) const { return m_textos.texto(clave); }

    std::string par(termino a, termino b) const {
        std::string texto(1, '{');
        texto += (*this)(a);
        texto += ',';
        texto += (*this)(b);
        texto += '}';
        return texto;
    }
    // Writes s as {V/t, V/t}; an empty substitution gives {}.
    std::string sustitucion(const quilvar::sustitucion& s) const {
        std::string texto = "{";
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i > 0) texto += ", ";
            texto += (*this)(s[i].variable) + "/" + (*this)(s[i].valor);
        }
        return texto + "}";
    }

private:
    const idioma& m_textos;
    const lista_nombres& m_nombres;
};

constexpr std::string_view sangria = "           ";  // eleven blanks

void unifica(termino e, termino f, const escritor_traza& w, std::string& b) {
    quilvar::sustitucion sigma;
    // The loop has no bound of its own; it ends only through one of the returning cases.
    for (int k = 0;; ++k) {
        const auto d = par_discordancia(e, f);
        const std::string ks = std::to_string(k);
        b += w["iteracion"];
        // The printed iteration number is k+1, while the E and F expressions are numbered from 0.
        b += std::to_string(k + 1) + "\n";
        b += w["paso1"];
        b += w[d.forma == forma_discordancia::iguales ? "son_iguales" : "son_distintos"];
        b += "\n";
        b += std::string(sangria) + "E" + ks + "=" + w(e) + "\n";
        b += std::string(sangria) + "F" + ks + "=" + w(f) + "\n";
        switch (d.forma) {
            case forma_discordancia::iguales:
                b += std::string(sangria) + "Sigma =" + w.sustitucion(sigma) + "\n";
                b += w["unifican"];
                b += "\n\n";
                return;
            case forma_discordancia::no_unifican3:
                b += std::string(w["paso2"]) + ks + "=" + w.par(d.a, d.b) + "\n";
                b += std::string(w["paso3"]) + "No hay variable y termino: " + std::string(d.razon) + " " +
                     w.par(d.a, d.b) + "\n";
                b += "---------> No unifican\n\n";
                return;
            case forma_discordancia::no_unifican4:
                b += std::string(w["paso2"]) + ks + "=" + w.par(d.a, d.b) + "\n";
                b += std::string(w["paso3"]) + "Variable y termino. OK\n";
                b += std::string(w["paso4"]) + std::string(d.razon) + " " + w.par(d.a, d.b) + "\n";
                b += "--------> No unifican\n\n";
                return;
            case forma_discordancia::hay_discordancia: {
                // The binding is composed into sigma, and its substitution into both expressions
                // gives the pair for the next iteration.
                composicion(sigma, {d.a, d.b});
                const termino e1 = subst(d.a, d.b, e);
                const termino f1 = subst(d.a, d.b, f);
                const std::string k1 = std::to_string(k + 1);
                b += std::string(w["paso2"]) + ks + "=" + w.par(d.a, d.b) + "\n";
                b += std::string(w["paso3"]) + std::string(w["variable_y_termino"]) + "\n";
                b += std::string(w["paso4"]) + std::string(w["no_occur_chech"]) + "\n";
                b += std::string(w["paso5"]) + k1 + "={" + w(d.a) + "/" + w(d.b) + "}\n";
                b += std::string(sangria) + "E" + k1 + "=" + w(e1) + "\n";
                b += std::string(sangria) + "F" + k1 + "=" + w(f1) + "\n\n";
                e = e1;
                f = f1;
                break;
            }
        }
    }
}

}  // namespace

std::optional<std::string> unificasf(const informacion_arbol& nodo, const informacion_programa& clausula,
                                     const idioma& textos) {
    // A node without a parent reference is the root, which has no arc to trace.
    if (!nodo.referencia_padre) return std::nullopt;
    try {
        std::string b;
        b += textos.texto("clausula_seleccionada");
        b += "\n\n" + crear_lista_p(clausula, nodo.nivel) + "\n\n";
        b += textos.texto("objetivo_previo");
        b += lista_objetivos(nodo.referencia_padre->objetivo) + "\n\n";
        b += textos.texto("formula_atomica_seleccionada");
        b += nodo.objetivo_padre + "\n\n";
        b += "umg: " + nodo.sustitucion + "\n\n";
        b += textos.texto("nuevo_objetivo");
        // For a success node the goal list is left out after the "new goal" text.
        if (nodo.tipo_nodo != "exito") b += lista_objetivos(nodo.objetivo);
        b += "\n\n" + std::string(53, '-') + "\n";

        // E0 is read back from the suffixed head, F0 from the parent's selected literal; equal
        // names are one variable.
        const expresion e0 = leer(suffixed(clausula.cabeza, nodo.nivel), 'A');
        // F0 continues the lettering from E0's counter, so the unnamed variables of the two texts
        // get distinct names.
        expresion f0 = leer(nodo.objetivo_padre, e0.siguiente_contador);
        lista_nombres nombres;
        // A name found only in E0 is kept. For a name in both, F0's variable is replaced by E0's
        // in F0's term and entry. F0's entries are then appended, so each shared name appears once
        // and points at E0's variable.
        for (const auto& de_e : e0.nombres) {
            const auto comun = std::find_if(f0.nombres.begin(), f0.nombres.end(),
                                            [&](const entrada_nombre& de_f) { return de_f.nombre == de_e.nombre; });
            if (comun == f0.nombres.end()) {
                nombres.push_back(de_e);
            } else if (!comun->variable.mismo(de_e.variable)) {
                f0.t = subst(comun->variable, de_e.variable, f0.t);
                comun->variable = de_e.variable;
            }
        }
        nombres.insert(nombres.end(), f0.nombres.begin(), f0.nombres.end());

        // nombres lives until the return, which w needs because it keeps a reference to it.
        const escritor_traza w(textos, nombres);
        b += "E0=" + w(e0.t) + "\n";
        b += "F0=" + w(f0.t) + "\n\n";
        unifica(e0.t, f0.t, w, b);
        return b;
    } catch (const sin_traza&) {
        return std::nullopt;
    }
}

std::optional<std::string> traza_de_nodo(const recorrido<informacion_arbol>& recArbol,
                                         const recorrido<informacion_programa>& recProg, std::size_t n,
                                         const idioma& textos) {
    const informacion_arbol* nodo = recArbol.elemento(n);
    // A clause number of 0 or below, or a cut node, has no clause step to trace.
    if (!nodo || nodo->clausula <= 0 || nodo->tipo_nodo == "corte") return std::nullopt;
    // The clause number is used directly as the element index into the program listing.
    const informacion_programa* clausula = recProg.elemento(static_cast<std::size_t>(nodo->clausula));
    if (!clausula) return std::nullopt;
    return unificasf(*nodo, *clausula, textos);
}

}  // namespace quilvar
