/*
 * Serialises an arbol_visual two ways. exportar_json writes the program clauses and then the tree
 * nested from the root, rebuilding each node's children from the parent indices. exportar_texto
 * writes one indented line per node in stored order. The helpers escape strings, print doubles,
 * and name outcomes and arcs; resumir gathers counts in one pass.
 */
#include "exportacion/exportar_arbol.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace quilvar {

namespace {

void cadena_json(std::ostream& s, std::string_view texto) {
    s << '"';
    for (const char c : texto) {
        switch (c) {
            case '"': s << "\\\""; break;
            case '\\': s << "\\\\"; break;
            case '\n': s << "\\n"; break;
            case '\t': s << "\\t"; break;
            case '\r': s << "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char u[8];
                    std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned char>(c));
                    s << u;
                } else {
                    s << c;
                }
        }
    }
    s << '"';
}

void lista_json(std::ostream& s, const std::vector<std::string>& textos) {
    s << '[';
    for (std::size_t i = 0; i < textos.size(); ++i) {
        if (i) s << ", ";
        cadena_json(s, textos[i]);
    }
    s << ']';
}

// Shortest text that reads back as the same double, always with a decimal point.
std::string real_json(double d) {
    char b[32];
    // to_chars with no format gives the shortest round-tripping text. For 2.0 it gives "2", which
    // the next line turns into "2.0"; "1e+20", "inf" and "nan" already hold an e or n and stay as
    // they are.
    auto [fin, ec] = std::to_chars(b, b + sizeof b, d);
    std::string t(b, fin);
    if (t.find_first_of(".en") == std::string::npos) t += ".0";
    return t;
}

// Children of every node, from the parent indices of the pre-order vector.
std::vector<std::vector<std::int32_t>> hijos_de(const arbol_visual& a) {
    std::vector<std::vector<std::int32_t>> hijos(a.nodos.size());
    // Starts at 1 because node 0 is the root. In a pre-order vector, index order among siblings is
    // their left-to-right order, so children are appended already ordered.
    for (std::size_t i = 1; i < a.nodos.size(); ++i) {
        hijos[static_cast<std::size_t>(a.nodos[i].padre)].push_back(static_cast<std::int32_t>(i));
    }
    return hijos;
}

void nodo_json(std::ostream& s, const arbol_visual& a,
               const std::vector<std::vector<std::int32_t>>& hijos, std::size_t i) {
    const nodo_visual& n = a.nodos[i];
    s << "{\"number\": " << n.numero << ", \"offset\": " << real_json(n.desplazamiento)
      << ", \"resolvent\": ";
    lista_json(s, n.resolvente);
    s << ", \"unifier\": ";
    cadena_json(s, n.unificador);
    s << ", \"parent_goal\": ";
    cadena_json(s, n.objetivo_padre);
    s << ", \"level\": " << n.nivel << ", \"index\": " << n.indice << ", \"arc\": ";
    cadena_json(s, texto_arco(n));
    s << ", \"answer\": ";
    cadena_json(s, n.respuesta);
    s << ", \"outcome\": \"" << palabra_resultado(n.resultado) << '"';
    // Only cut and cycle leaves carry a reference to another node, and only cycle leaves say which
    // kind of cycle.
    if (n.resultado == resultado_nodo::corte || n.resultado == resultado_nodo::ciclo) {
        s << ", \"ref\": " << n.referencia;
    }
    if (n.resultado == resultado_nodo::ciclo) {
        s << ", \"cycle_kind\": \""
          << (n.ciclo == tipo_ciclo::ciclica ? "ciclica" : "repetida") << '"';
    }
    // Children are written only for inner nodes; the recursion goes one call deeper per tree
    // level.
    if (n.resultado == resultado_nodo::nodo) {
        s << ", \"children\": [";
        bool primero = true;
        for (const auto h : hijos[i]) {
            if (!primero) s << ", ";
            primero = false;
            nodo_json(s, a, hijos, static_cast<std::size_t>(h));
        }
        s << ']';
    }
    s << '}';
}

std::string unir(const std::vector<std::string>& textos) {
    std::string r;
    for (std::size_t i = 0; i < textos.size(); ++i) {
        if (i) r += ", ";
        r += textos[i];
    }
    return r;
}

}  // namespace

const char* palabra_resultado(resultado_nodo r) {
    switch (r) {
        case resultado_nodo::nodo: return "nodo";
        case resultado_nodo::exito: return "exito";
        case resultado_nodo::fallo: return "fallo";
        case resultado_nodo::tope: return "tope";
        case resultado_nodo::corte: return "corte";
        case resultado_nodo::ciclo: return "ciclo";
        // sin_decidir falls through to the final return, so an undecided node is written as fallo.
        case resultado_nodo::sin_decidir: break;
    }
    return "fallo";
}

std::string texto_arco(const nodo_visual& n) {
    switch (n.arco) {
        case tipo_arco::clausula: return "cl(" + std::to_string(n.arco_numero) + ")";
        case tipo_arco::primitiva: return "prim";
        case tipo_arco::corte:
            // Arc number 0 marks a cut with no owner and prints a bare ac; 3 prints ac(3).
            return n.arco_numero == 0 ? "ac" : "ac(" + std::to_string(n.arco_numero) + ")";
    }
    return {};
}

void exportar_json(const arbol_visual& arbol, std::ostream& s) {
    s << "{\"program\": [";
    for (std::size_t i = 0; i < arbol.programa.size(); ++i) {
        const auto& l = arbol.programa[i];
        if (i) s << ", ";
        s << "{\"clause\": " << l.numero << ", \"head\": ";
        cadena_json(s, l.cabeza);
        s << ", \"body\": ";
        lista_json(s, l.cuerpo);
        s << '}';
    }
    s << "], \"tree\": ";
    // An empty tree is written as null, not as an object. hijos_de is built once for the whole
    // recursive write.
    if (arbol.nodos.empty()) {
        s << "null";
    } else {
        nodo_json(s, arbol, hijos_de(arbol), 0);
    }
    s << "}\n";
}

void exportar_texto(const arbol_visual& arbol, std::ostream& s) {
    for (const auto& l : arbol.programa) {
        s << l.numero << ' ' << l.cabeza;
        if (!l.cuerpo.empty()) s << " :- " << unir(l.cuerpo);
        s << ".\n";
    }
    // A blank line separates the clause listing from the tree, but only when there were clauses.
    if (!arbol.programa.empty()) s << '\n';
    for (const auto& n : arbol.nodos) {
        // Two spaces per level: a node at level 3 is indented six spaces.
        s << std::string(static_cast<std::size_t>(n.nivel) * 2, ' ') << n.numero << ") ";
        // The root has parent -1, so it has no arc or unifier to print.
        if (n.padre >= 0) s << texto_arco(n) << ' ' << n.unificador << "  ";
        switch (n.resultado) {
            case resultado_nodo::exito: s << "exito " << n.respuesta; break;
            case resultado_nodo::nodo: s << unir(n.resolvente); break;
            case resultado_nodo::fallo: s << unir(n.resolvente) << "  fallo"; break;
            case resultado_nodo::tope: s << unir(n.resolvente) << "  tope"; break;
            case resultado_nodo::corte:
                s << unir(n.resolvente) << "  corte(" << n.referencia << ')';
                break;
            case resultado_nodo::ciclo:
                s << unir(n.resolvente) << "  ciclo(" << n.referencia << ','
                  << (n.ciclo == tipo_ciclo::ciclica ? "ciclica" : "repetida") << ')';
                break;
            case resultado_nodo::sin_decidir: break;
        }
        s << '\n';
    }
}

resumen_arbol resumir(const arbol_visual& arbol) {
    resumen_arbol r;
    r.nodos = arbol.nodos.size();
    for (const auto& n : arbol.nodos) {
        r.nivel_maximo = std::max(r.nivel_maximo, n.nivel);
        // A single tope node is enough to mark the tree incomplete.
        if (n.resultado == resultado_nodo::tope) r.completo = false;
        if (n.resultado == resultado_nodo::exito) ++r.exitos;
    }
    return r;
}

}  // namespace quilvar
