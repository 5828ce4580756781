p(f(a)).
p(g(a)).
p(X).
p(f(b), c).
