// The window's entry: the toolkit, the message table's folders, the main window opened
// maximized, and the event loop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quilvar {

// The folders that hold the installed `ejemplos/` and `lenguaje/`, most likely first.
[[nodiscard]] std::vector<std::filesystem::path> carpetas_datos();

// The default program and goal: those of the working directory, or else the installed ones.
[[nodiscard]] std::filesystem::path ejemplo_por_defecto(const std::string& relativo);

// Arguments understood besides none: `--screenshot FILE` saves the window once drawn and ends.
// Exit status 1 when start-up fails (a message on standard error when it was not shown).
int abrir_ventana(int argc, char** argv, const std::vector<std::string>& argumentos);

}  // namespace quilvar
