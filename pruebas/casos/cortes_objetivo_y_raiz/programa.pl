p(X) :- !, q(X).
p(b).
q(a).
q(c).
