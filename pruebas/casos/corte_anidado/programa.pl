top :- a, !.
a :- b.
a :- !, c.
a.
b :- !.
b.
c.
top :- d.
d.
