q(f(W)) :- p(U).
q(f(Z)) :- p(Z).
p(a).
