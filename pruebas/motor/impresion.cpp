/*
 * Renders the engine's SLD trees as text for comparison in tests, and builds trees from program
 * and goal texts held in memory. imprimir_arbol walks the tree in pre-order, starting from the
 * answer record crear_registro_RC makes for the root's names. It composes each child's answer from
 * its parent's answer and the child's unifier, and writes any disagreement with respuesta_de into
 * the output itself. respuestas_exito lists the answers of success leaves with freshly named
 * variables. construir_desde_textos writes both texts to a temporary directory per call and
 * removes it once resolver returns.
 */
#include "impresion.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "logica/prolog.h"
#include "motor/respuestas.h"

namespace quilvar::prueba {

namespace {

// Each term is written quoted, and the terms are joined by ", " inside brackets; an empty span
// gives "[]".
std::string lista_textos(std::span<const termino> ts, const lista_nombres& nombres) {
    std::string r = "[";
    for (std::size_t i = 0; i < ts.size(); ++i) {
        if (i > 0) r += ", ";
        r += prolog::escribir_q(ts[i], nombres);
    }
    return r + "]";
}

// A cut arc with number 0 prints as plain "ac", and any other number as "ac(n)".
std::string texto_arco(const nodo_sld& n) {
    switch (n.arco) {
        case tipo_arco::clausula: return "cl(" + std::to_string(n.arco_numero) + ")";
        case tipo_arco::primitiva: return "prim";
        case tipo_arco::corte:
            return n.arco_numero == 0 ? std::string("ac") : "ac(" + std::to_string(n.arco_numero) + ")";
    }
    return "?";
}

std::string texto_resultado(const nodo_sld& n) {
    switch (n.resultado) {
        case resultado_nodo::sin_decidir: return "?";
        case resultado_nodo::nodo: return "-";
        case resultado_nodo::fallo: return "[]";
        case resultado_nodo::exito: return "exito";
        case resultado_nodo::tope: return "tope";
        case resultado_nodo::corte: return "corte(" + std::to_string(n.referencia) + ")";
        case resultado_nodo::ciclo:
            return "ciclo(" + std::to_string(n.referencia) + "," +
                   (n.ciclo == tipo_ciclo::ciclica ? "ciclica" : "repetida") + ")";
    }
    return "?";
}

// Two spaces of indentation per level; for example, level 3 gives six spaces.
void imprimir(const nodo_sld& n, const sustitucion& respuesta, std::string& salida) {
    const lista_nombres nombres(n.nombres.begin(), n.nombres.end());
    salida += std::string(2 * static_cast<std::size_t>(n.nivel), ' ');
    salida += std::to_string(n.numero) + " " + lista_textos(n.resolvente, nombres) + " " +
              texto_sustitucion(n.unificador, n.nombres) + " " +
              prolog::escribir_q(n.objetivo_padre, nombres) + " " + std::to_string(n.nivel) + "/" +
              std::to_string(n.indice) + " " + texto_arco(n) + " " +
              texto_sustitucion(respuesta, n.nombres) + " " + texto_resultado(n) + "\n";
    for (const nodo_sld* h : n.hijos) {
        // Composed here from the unifiers, and checked against the engine's own walk up.
        const sustitucion de_hijo = calcular_RC(respuesta, h->unificador);
        // A mismatch becomes a line of the output, so it makes the expected-text comparison fail
        // without stopping the walk.
        if (texto_sustitucion(de_hijo, h->nombres) != texto_sustitucion(respuesta_de(*h), h->nombres)) {
            salida += "respuesta_de differs at node " + std::to_string(h->numero) + "\n";
        }
        imprimir(*h, de_hijo, salida);
    }
}

void recorrer(const nodo_sld& n, const std::function<void(const nodo_sld&)>& f) {
    f(n);
    for (const nodo_sld* h : n.hijos) recorrer(*h, f);
}

}  // namespace

// Folds from the back into right-nested ',' terms so the first binding prints first; for example,
// [X/a, Y/b] becomes {','(X/a, Y/b)}, written as {X/a,Y/b}.
std::string texto_sustitucion(std::span<const ligadura> s, std::span<const entrada_nombre> nombres) {
    if (s.empty()) return "{}";
    termino cuerpo;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        const termino par = termino::compuesto("/", {it->variable, it->valor});
        cuerpo = cuerpo.es_nulo() ? par : termino::compuesto(",", {par, cuerpo});
    }
    return prolog::escribir_q(termino::compuesto("{}", {cuerpo}),
                              lista_nombres(nombres.begin(), nombres.end()));
}

std::string imprimir_arbol(const arbol_sld& arbol) {
    std::string salida;
    if (arbol.raiz != nullptr) imprimir(*arbol.raiz, crear_registro_RC(arbol.raiz->nombres), salida);
    return salida;
}

std::string respuestas_exito(const arbol_sld& arbol) {
    std::string salida;
    recorrer(*arbol.raiz, [&](const nodo_sld& n) {
        if (n.resultado != resultado_nodo::exito) return;
        std::vector<termino> valores;
        for (const auto& l : respuesta_de(n)) valores.push_back(l.valor);
        const termino lista = termino::lista(valores);
        lista_nombres nombres;
        // Variables left in the values are named A, B, ... in the order variables_libres returns
        // them, so the lines do not depend on the engine's internal names.
        char letra = 'A';
        for (const termino v : variables_libres(std::span<const termino>(&lista, 1))) {
            nombres.push_back({internar(std::string(1, letra++)), v});
        }
        salida += prolog::escribir_q(lista, nombres) + "\n";
    });
    return salida;
}

arbol_sld construir_desde_textos(const std::string& programa, const std::string& objetivo,
                                 const opciones_construccion& opciones) {
    // The atomic counter together with the process id keeps directories apart across calls,
    // threads and concurrent processes.
    static std::atomic<int> serie{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quilvar_motor_" + std::to_string(getpid()) + "_" + std::to_string(serie++));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "programa.pl") << programa;
    std::ofstream(dir / "objetivo.pl") << objetivo;
    // Removes the directory when the function returns or throws, after resolver has read both
    // files.
    struct borrado {
        std::filesystem::path d;
        ~borrado() { std::filesystem::remove_all(d); }
    } al_salir{dir};
    return resolver((dir / "objetivo.pl").string(), (dir / "programa.pl").string(), opciones);
}

}  // namespace quilvar::prueba
