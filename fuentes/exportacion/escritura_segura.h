// Files are written beside their target and renamed over it, so a failed write never leaves a
// truncated file and the user's original survives.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace quilvar {

// Raises std::runtime_error with a readable reason when the file cannot be written.
void escribir_fichero_seguro(const std::string& ruta, const std::function<void(std::ostream&)>& escribir);

}  // namespace quilvar
