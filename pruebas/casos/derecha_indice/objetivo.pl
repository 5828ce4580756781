:- a, b, c.
