// Cut markers and cut lists.
//
// A node expanded with clauses of which one at least holds a cut owns one marker; the `!`
// literals those clauses bring are bound to it, and its clause children hold its list extended
// by it. Executing a bound cut activates its marker, and every node decided afterwards whose
// list holds an activated marker is pruned: exactly the alternatives Prolog's cut removes.
#pragma once

#include "motor/sld.h"

namespace quilvar {

// A new marker owned by node `propietario`, made in the current store.
[[nodiscard]] marca_corte* nueva_marca(int propietario);

// The list extended by the marker, as a list of its own.
[[nodiscard]] const celda_corte* anadir_marca(const celda_corte* lista, marca_corte* marca);

// The last activated marker of the list, or null: the pruning test (esta_activado).
[[nodiscard]] const marca_corte* marca_activada(const celda_corte* lista);

// The list of the child of a cut bound to `marca`: the part before that marker, or the whole
// list when an outer cut already took the marker out of it (primeros_cortes).
[[nodiscard]] const celda_corte* primeros_cortes(const celda_corte* lista, const marca_corte* marca);

}  // namespace quilvar
