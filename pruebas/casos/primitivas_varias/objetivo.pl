:- 3 is 1 + 2, a \= b, X =.. [f, a], f(a) =.. [F, A], var(Y), Y == Y, call(p).
