// The external editor: the `mi_editor` setting split into words, the file name added as one more
// word of its own, run without a shell and waited for. A name with blanks, quotes, `$(...)` or
// `;` reaches the editor whole and runs nothing else.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quilvar {

// Words split at blanks; '...' keeps everything literally, "..." too except \" and \\. A
// backslash outside quotes is an ordinary character, so Windows paths survive. nullopt for an
// unclosed quote.
[[nodiscard]] std::optional<std::vector<std::string>> partir_palabras(const std::string& orden);

// True when the editor ran and ended normally with status 0; otherwise `detalle` says why.
[[nodiscard]] bool ejecutar_editor(const std::string& mi_editor, const std::string& fichero,
                                   std::string& detalle);

}  // namespace quilvar
