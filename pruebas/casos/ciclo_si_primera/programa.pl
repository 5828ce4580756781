p :- q.
p :- r.
q :- s.
r :- s.
s :- r.
