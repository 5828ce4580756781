:- true.
