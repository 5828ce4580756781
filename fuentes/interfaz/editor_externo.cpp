/*
 * Runs the user's editor command on a file. partir_palabras splits the command into words, with
 * quoting in the manner of a shell. ejecutar_editor starts the first word as the program, passes
 * the remaining words and then the file as arguments, and waits for the editor to finish. On any
 * failure it returns false and puts a readable reason in detalle.
 */
#include "interfaz/editor_externo.h"

#include <QProcess>
#include <QStringList>

namespace quilvar {

// Splits on spaces, tabs and newlines. Single quotes keep their text as written, and double quotes
// honour only the escapes \" and \\. Quoted text can join unquoted text, so ab'c d'e gives the
// single word "abc de". An unclosed quote gives nothing.
std::optional<std::vector<std::string>> partir_palabras(const std::string& orden) {
    std::vector<std::string> palabras;
    std::string actual;
    bool hay_palabra = false;  // '' is an empty word, not nothing
    for (std::size_t i = 0; i < orden.size(); ++i) {
        const char c = orden[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (hay_palabra) palabras.push_back(std::move(actual));
            actual.clear();
            hay_palabra = false;
        } else if (c == '\'' || c == '"') {
            hay_palabra = true;
            std::size_t j = i + 1;
            for (; j < orden.size() && orden[j] != c; ++j) {
                // Inside double quotes, a backslash is dropped only before a double quote or
                // another backslash. Before any other character it is kept, so "a\nb" keeps its
                // backslash.
                if (c == '"' && orden[j] == '\\' && j + 1 < orden.size() &&
                    (orden[j + 1] == '"' || orden[j + 1] == '\\')) {
                    ++j;
                }
                actual += orden[j];
            }
            // Reaching the end without the closing quote, as in the command 'vi, makes the whole
            // command invalid.
            if (j >= orden.size()) return std::nullopt;
            i = j;
        } else {
            hay_palabra = true;
            actual += c;
        }
    }
    if (hay_palabra) palabras.push_back(std::move(actual));
    return palabras;
}

bool ejecutar_editor(const std::string& mi_editor, const std::string& fichero,
                     std::string& detalle) {
    // An invalid or blank command, for example one of only spaces, is reported without starting
    // anything.
    const auto palabras = partir_palabras(mi_editor);
    if (!palabras || palabras->empty()) {
        detalle = "no editor command in \"" + mi_editor + "\"";
        return false;
    }
    QStringList argumentos;
    for (std::size_t i = 1; i < palabras->size(); ++i)
        argumentos << QString::fromStdString((*palabras)[i]);
    // The file always goes last as a single argument, so spaces in its path need no quoting.
    argumentos << QString::fromStdString(fichero);
    QProcess proceso;
    proceso.setProgram(QString::fromStdString(palabras->front()));
    proceso.setArguments(argumentos);
    // A terminal editor (vi) needs the terminal Quilvar was started from.
    proceso.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso.setInputChannelMode(QProcess::ForwardedInputChannel);
    // QProcess starts the program directly, with no shell, so the quoting handled by
    // partir_palabras is the only quoting applied.
    proceso.start();
    // -1 waits with no time limit. A start failure is reported with the program name and Qt's
    // error text.
    if (!proceso.waitForStarted(-1)) {
        detalle = palabras->front() + ": " + proceso.errorString().toStdString();
        return false;
    }
    // Blocks until the editor exits, so the interface waits for it.
    proceso.waitForFinished(-1);
    if (proceso.exitStatus() != QProcess::NormalExit) {
        detalle = palabras->front() + " crashed";
        return false;
    }
    if (proceso.exitCode() != 0) {
        detalle = palabras->front() + " ended with status " + std::to_string(proceso.exitCode());
        return false;
    }
    return true;
}

}  // namespace quilvar
