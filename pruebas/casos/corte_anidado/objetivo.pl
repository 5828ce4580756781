:- top.
