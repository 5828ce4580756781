#include "motor/resolver_xpce.h"

#include "disposicion/drawingtree.h"
#include "motor/resolver.h"

namespace quilvar {

arbol_visual resolver_xpce(const std::string& fichero_objetivo, const std::string& fichero_programa,
                           const opciones_construccion& opciones) {
    const arbol_sld arbol = resolver(fichero_objetivo, fichero_programa, opciones);
    const std::vector<double> desplazamientos = design(*arbol.raiz, arbol.numero_nodos);
    // The display texts are made in the tree's store too, so that they count against its budget.
    ambito_almacen ambito(*arbol.memoria);
    arbol_visual visual;
    visual.nodos = sustituir_variables_sld(*arbol.raiz, desplazamientos);
    visual.programa = sustituir_variables_hbv(arbol.clausulas);
    return visual;
}

}  // namespace quilvar
