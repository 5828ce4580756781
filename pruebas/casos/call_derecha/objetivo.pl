:- q, call(p).
