:- abuelo(ana, N).
