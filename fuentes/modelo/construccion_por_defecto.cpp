// The engine is linked in by whoever builds the whole program; a build of the model alone (its
// tests) has no engine, and its default build says so instead of failing to link.
#include "modelo/ejecucion.h"

#if __has_include("motor/resolver.h")

namespace quilvar {

funcion_construccion construccion_por_defecto() {
    return [](const std::string& objetivo, const std::string& programa, const opciones_construccion& opciones) {
        return resolver_xpce(objetivo, programa, opciones);
    };
}

}  // namespace quilvar

#else

#include <stdexcept>

namespace quilvar {

funcion_construccion construccion_por_defecto() {
    return [](const std::string&, const std::string&, const opciones_construccion&) -> arbol_visual {
        throw std::runtime_error("engine_not_linked");
    };
}

}  // namespace quilvar

#endif
