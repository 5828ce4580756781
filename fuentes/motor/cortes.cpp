/*
 * Makes markers and list cells in the current store, and walks cut lists from their newest cell
 * back through anterior.
 */
#include "motor/cortes.h"

#include "logica/almacen.h"

namespace quilvar {

marca_corte* nueva_marca(int propietario) {
    return almacen::actual().crear<marca_corte>(marca_corte{propietario, false});
}

const celda_corte* anadir_marca(const celda_corte* lista, marca_corte* marca) {
    return almacen::actual().crear<celda_corte>(celda_corte{marca, lista});
}

const marca_corte* marca_activada(const celda_corte* lista) {
    // The walk starts at the newest cell, so the first activated marker met is the last one added.
    for (; lista != nullptr; lista = lista->anterior) {
        if (lista->marca->activado) return lista->marca;
    }
    return nullptr;
}

const celda_corte* primeros_cortes(const celda_corte* lista, const marca_corte* marca) {
    for (const celda_corte* c = lista; c != nullptr; c = c->anterior) {
        if (c->marca == marca) return c->anterior;
    }
    return lista;
}

}  // namespace quilvar
