% Who is whose grandparent: the classic first program of a logic course.
padre(juan, maria).
padre(juan, pedro).
padre(pedro, ana).
padre(pedro, luis).
abuelo(X, Z) :- padre(X, Y), padre(Y, Z).
