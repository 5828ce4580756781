p :- q.
p.
q.
