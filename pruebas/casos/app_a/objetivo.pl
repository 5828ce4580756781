:- app(X, Y, [a]).
