// The SLD tree as the engine builds it: one record per node, terms still terms.
//
// Records live in the build's store (`almacen`); the tree is owned by the `arbol_sld` that made
// it and freed with it. Children are held in search order, numbers follow depth-first pre-order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "logica/almacen.h"
#include "logica/hbvs.h"
#include "logica/termino.h"
#include "logica/umg.h"

namespace quilvar {

// How a node was reached: cl(N), prim or ac(N).
enum class tipo_arco : std::uint8_t { clausula, primitiva, corte };

// The outcome (field 9): children, or a leaf marker.
enum class resultado_nodo : std::uint8_t { sin_decidir, nodo, fallo, exito, tope, corte, ciclo };

enum class tipo_ciclo : std::uint8_t { ciclica, repetida };

// A cut marker: the node whose remaining alternatives a cut removes, and whether one has.
struct marca_corte {
    int propietario = 0;
    bool activado = false;
};

// One cell of a cut list (field 8), the list read from its last marker back to its first.
// Cells are never changed once made, so a child extends its parent's list with a cell of its
// own and markers added below one child are never seen by its siblings.
struct celda_corte {
    marca_corte* marca = nullptr;
    const celda_corte* anterior = nullptr;
};

// Fields are laid out by size, the small ones together: a big tree holds millions of these.
struct nodo_sld {
    int numero = 0;  // 0 until the driver reaches the node
    int nivel = 0;
    int indice = 0;  // 0 until set
    // cl(N): the clause number (0 at the root); ac(N): the cut's owner, 0 while it has none.
    int arco_numero = 0;
    int referencia = 0;  // N of corte(N) or ciclo(N, Kind)
    tipo_arco arco = tipo_arco::clausula;
    resultado_nodo resultado = resultado_nodo::sin_decidir;
    tipo_ciclo ciclo = tipo_ciclo::ciclica;
    std::span<const termino> resolvente;
    std::span<const ligadura> unificador;
    termino objetivo_padre;  // the atom x at the root
    // The computed answer (field 7) is not stored: it is the parent's updated by this node's
    // unifier, and at the root (V, V) for every entry of the root's names, which are the goal's.
    // Stored, it grew by a level per step and took most of a big tree's memory; see
    // respuesta_de and the walks that keep the answers of the path they are on.
    std::span<const entrada_nombre> nombres;
    const nodo_sld* padre = nullptr;  // null at the root
    std::span<nodo_sld* const> hijos;  // search order; empty unless `resultado` is nodo
    const celda_corte* cortes = nullptr;  // the cut list; null when the node holds none
    // The marker each `!` literal of the resolvent is bound to, in resolvent order: null for a
    // cut that came through call/1 or a variable literal, which prunes nothing.
    std::span<marca_corte* const> cortes_resolvente;
};

// Build rules `rbs`. Any search or selection word other than the first two acts as random.
enum class regla_busqueda : std::uint8_t { arriba, abajo, indeterminada };
enum class regla_seleccion : std::uint8_t { izquierda, derecha, indeterminada };
struct rbs {
    regla_busqueda busqueda = regla_busqueda::arriba;
    regla_seleccion seleccion = regla_seleccion::izquierda;
    bool ciclos = false;  // the cycle switch si/no
};
[[nodiscard]] regla_busqueda regla_busqueda_de(std::string_view palabra);
[[nodiscard]] regla_seleccion regla_seleccion_de(std::string_view palabra);
// The settings' word for a rule.
[[nodiscard]] std::string_view palabra_regla(regla_busqueda r);
[[nodiscard]] std::string_view palabra_regla(regla_seleccion r);

struct arbol_sld {
    std::unique_ptr<almacen> memoria;  // owns every node and term of the tree
    nodo_sld* raiz = nullptr;
    programa clausulas;  // as read, for the listing
    lista_nombres nombres_objetivo;
    std::size_t numero_nodos = 0;
};

}  // namespace quilvar
