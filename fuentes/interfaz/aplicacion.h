// The window's entry: the toolkit, the message table's folders, the main window opened
// maximized, and the event loop.
#pragma once

#include <string>
#include <vector>

namespace quilvar {

// Arguments understood besides none: `--screenshot FILE` saves the window once drawn and ends.
// Exit status 1 when start-up fails (a message on standard error when it was not shown).
int abrir_ventana(int argc, char** argv, const std::vector<std::string>& argumentos);

}  // namespace quilvar
