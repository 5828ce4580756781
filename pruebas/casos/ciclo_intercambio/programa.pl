p(A, B) :- p(B, A).
