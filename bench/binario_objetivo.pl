:- bin(X).
