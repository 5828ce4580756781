p :- q.
