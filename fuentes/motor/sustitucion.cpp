#include "motor/sustitucion.h"

namespace quilvar {

termino sustituir_termino(std::span<const ligadura> theta, termino t) {
    // aplicar works on its own stacks, so answers nested as deep as the tree cost no C stack.
    return aplicar(theta, t);
}

}  // namespace quilvar
