p(Z, Z).
