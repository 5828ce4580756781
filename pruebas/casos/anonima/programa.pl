q(b).
