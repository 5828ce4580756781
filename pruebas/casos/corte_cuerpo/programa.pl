p :- q, !, r.
p :- s.
q.
q.
r.
s.
