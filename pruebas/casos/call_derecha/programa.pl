p.
q.
