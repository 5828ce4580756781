:- X is 1 + 2, w(X).
