/*
 * Builds the ordered list of data folders and resolves relative data paths against it. Both
 * buscar_dato and carpetas_idioma call carpetas_datos again, so the list is rebuilt on every call.
 */
#include "exportacion/carpetas_datos.h"

namespace quilvar {

std::vector<std::filesystem::path> carpetas_datos() {
    std::vector<std::filesystem::path> carpetas;
    std::error_code error;
    // /proc/self/exe exists only on Linux. When reading it fails, the folder beside the executable
    // is left out and only the two compiled-in folders remain.
    const auto ejecutable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) carpetas.push_back(ejecutable.parent_path() / ".." / "share" / "quilvar");
    carpetas.emplace_back(QUILVAR_DATOS);
    carpetas.emplace_back(QUILVAR_FUENTES);
    return carpetas;
}

std::filesystem::path buscar_dato(const std::string& relativo) {
    std::error_code error;
    if (std::filesystem::exists(relativo, error)) return relativo;
    for (const auto& carpeta : carpetas_datos()) {
        const auto ruta = carpeta / relativo;
        if (std::filesystem::exists(ruta, error)) return ruta.lexically_normal();
    }
    return relativo;
}

std::vector<std::filesystem::path> carpetas_idioma() {
    std::vector<std::filesystem::path> carpetas;
    for (const auto& c : carpetas_datos()) carpetas.push_back(c / "lenguaje");
    return carpetas;
}

}  // namespace quilvar
