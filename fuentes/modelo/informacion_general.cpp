/*
 * Picks the default editor command by platform at compile time.
 */
#include "modelo/informacion_general.h"

namespace quilvar {

std::string informacion_general::editor_por_defecto() {
#ifdef _WIN32
    return "notepad";
#else
    return "vi";
#endif
}

}  // namespace quilvar
