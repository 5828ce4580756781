bin(0).
bin(s(X)) :- bin(X).
bin(s(X)) :- bin(X).
