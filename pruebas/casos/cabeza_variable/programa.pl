p(a).
X.
p(b).
