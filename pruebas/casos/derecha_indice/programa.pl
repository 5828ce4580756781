a :- x.
b.
c.
