/*
 * Writes a file through a temporary sibling made by mkstemp. The caller's writer fills it, its
 * permissions are set, and rename puts it over the target. Any exception on the way removes the
 * temporary and is rethrown.
 */
#include "exportacion/escritura_segura.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quilvar {

void escribir_fichero_seguro(const std::string& ruta,
                             const std::function<void(std::ostream&)>& escribir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(ruta, ec)) throw std::runtime_error(ruta + " is a directory");
    const fs::path destino(ruta);
    const fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
    // The temporary sits in the target's folder so the rename stays in one file system; for
    // "out.json" the template is "./.out.json.XXXXXX", and mkstemp replaces the Xs in place.
    std::string plantilla = (carpeta / ("." + destino.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(plantilla.data());
    if (fd < 0) throw std::runtime_error("cannot write " + ruta + ": " + std::strerror(errno));
    // Only the created name is needed; the descriptor is closed and the file is reopened as a
    // stream below.
    close(fd);
    try {
        {
            std::ofstream salida(plantilla, std::ios::binary | std::ios::trunc);
            escribir(salida);
            salida.flush();
            if (!salida) throw std::runtime_error("cannot write " + ruta);
        }
        // Keep the permissions of a file being replaced.
        if (fs::exists(destino, ec)) {
            fs::permissions(plantilla, fs::status(destino, ec).permissions(), ec);
        } else {
            fs::permissions(plantilla, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read, ec);
        }
        fs::rename(plantilla, destino);
    } catch (...) {
        fs::remove(plantilla, ec);
        throw;
    }
}

}  // namespace quilvar
