t :- n, !.
n :- a.
n :- b.
a :- !, fail.
b :- c.
c.
