// Where Quilvar finds its language files and examples when the working folder has none, so
// that it works from a desktop launcher or a terminal anywhere.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quilvar {

// In order: beside the executable (../share/quilvar of an unpacked tree), the install folder,
// and the source tree of a build that was never installed.
[[nodiscard]] std::vector<std::filesystem::path> carpetas_datos();

// `relativo` itself when it exists from the working folder, else the first data folder that has
// it, else `relativo` unchanged (whose opening then fails with the usual message).
[[nodiscard]] std::filesystem::path buscar_dato(const std::string& relativo);

// The language folders of carpetas_datos(), for the message table.
[[nodiscard]] std::vector<std::filesystem::path> carpetas_idioma();

}  // namespace quilvar
