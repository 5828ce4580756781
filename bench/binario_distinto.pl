bin(0).
bin(s(X)) :- bin(X).
bin(t(X)) :- bin(X).
