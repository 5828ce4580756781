% Who is whose grandparent: the classic first program of a logic course.
padre(ana, eva).
padre(ana, luis).
padre(luis, rosa).
padre(luis, juan).
abuelo(X, Z) :- padre(X, Y), padre(Y, Z).
