% The reference for the engine's speed: a depth-bounded meta-interpreter that merely counts
% the nodes of the same SLD tree (leftmost rule, clauses top-down, a node beyond the bound
% counted and not expanded). Run: swipl metainterprete.pl -- PROGRAM DEPTH
:- initialization(main, main).

nodo(Resolvente, Prof, Cota) :-
    nb_getval(nodos, C), C1 is C + 1, nb_setval(nodos, C1),
    (   Prof > Cota -> true
    ;   Resolvente == [] -> true
    ;   Resolvente = [G|Resto],
        Prof1 is Prof + 1,
        (   clause(G, Cuerpo),
            a_lista(Cuerpo, Resto, Hijo),
            nodo(Hijo, Prof1, Cota),
            fail
        ;   true
        )
    ).

a_lista(true, R, R) :- !.
a_lista((A, B), R0, [A|R]) :- !, a_lista(B, R0, R).
a_lista(A, R, [A|R]).

main :-
    current_prolog_flag(argv, [Programa, TextoCota|_]),
    atom_number(TextoCota, Cota),
    consult(Programa),
    nb_setval(nodos, 0),
    statistics(cputime, T0),
    nodo([bin(_)], 1, Cota),
    statistics(cputime, T1),
    nb_getval(nodos, N),
    Segundos is T1 - T0,
    format("nodos ~d segundos ~4f~n", [N, Segundos]).
