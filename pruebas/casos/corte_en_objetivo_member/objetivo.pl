:- member(X, [a,b,c]), !.
