:- abuelo(juan, N).
