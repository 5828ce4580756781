// The message table: every visible text of Quilvar, by key, Spanish by default and replaced as
// a whole from a language file.
//
// One instance serves the process (`idioma::global()`), made at its first use: it reads
// `sld.ini` for the language name and then "lenguaje/<name>.lng". Other instances exist only
// where a caller wants a table of its own (tests, a second language for comparison).
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quilvar {

struct error_mensaje;

// Where a message meant for the user goes: a message box in the window, stderr on the command line.
using funcion_informe = std::function<void(const std::string& mensaje)>;
// Writes the message and a line break on standard error.
void informar_en_stderr(const std::string& mensaje);

// One argument of a format text. Integers are kept apart so that ~d can insist on one.
class argumento_formato {
public:
    argumento_formato(std::string texto) : m_texto(std::move(texto)) {}
    argumento_formato(std::string_view texto) : m_texto(texto) {}
    argumento_formato(const char* texto) : m_texto(texto) {}
    template <std::integral T>
    argumento_formato(T numero) : m_texto(std::to_string(numero)), m_entero(true) {}

    [[nodiscard]] const std::string& texto() const { return m_texto; }
    // True for an integer, or a text that is one in decimal (the arguments of error_mensaje).
    [[nodiscard]] bool es_entero() const;

private:
    std::string m_texto;
    bool m_entero = false;
};
using argumentos_formato = std::vector<argumento_formato>;

// Fills a format text: ~w and ~a the next argument, ~d the next argument (an integer), ~n a line
// break, ~~ a tilde. nullopt when the directives do not match the arguments: too few or too many
// arguments, a non-integer for ~d, an unknown directive or a lone ~ at the end.
[[nodiscard]] std::optional<std::string> formatear_estricto(std::string_view formato,
                                                            const argumentos_formato& argumentos);

struct opciones_idioma {
    // The settings file read for the key `idioma`; a missing file leaves `es`.
    std::filesystem::path fichero_ajustes = "sld.ini";
    // The folder first searched for "<name>.lng", relative to the working directory.
    std::filesystem::path carpeta = "lenguaje";
    // Folders searched, in order, when `carpeta` has no file for the language: the language
    // folder installed with Quilvar, so that it works from any working directory.
    std::vector<std::filesystem::path> carpetas_alternativas;
    // The --lang choice: wins over `sld.ini`.
    std::optional<std::string> idioma_forzado;
    // Gets the one report of an open or syntax error of the language file; stderr when empty.
    funcion_informe informe;
};

class idioma {
public:
    static constexpr std::size_t numero_textos = 102;

    struct entrada {
        std::string_view clave;
        std::string_view por_defecto;
    };
    // The 102 keys in file order with their built-in Spanish texts.
    [[nodiscard]] static const std::array<entrada, numero_textos>& tabla();

    // Only the built-in texts, language `es`; reads nothing.
    idioma();
    // The table's creation: built-in texts, then the language of the settings file (or the forced
    // one), then that language's file.
    explicit idioma(const opciones_idioma& opciones);

    // Options for the global instance; they take effect only before its first use, and the
    // answer says whether they did.
    static bool preparar_global(opciones_idioma opciones);
    [[nodiscard]] static idioma& global();

    // The field `idioma`: the language name.
    [[nodiscard]] const std::string& nombre() const { return m_nombre; }

    // The current text of a key; the empty text for a key that is not in the table.
    [[nodiscard]] std::string_view texto(std::string_view clave) const;
    // The key's text filled with the arguments. When a language file made the directives
    // disagree with the arguments, the built-in Spanish text of the key is used instead.
    [[nodiscard]] std::string formatear(std::string_view clave, const argumentos_formato& argumentos) const;
    // A message of the logic core in this table's language.
    [[nodiscard]] std::string mensaje(const error_mensaje& error) const;

    enum class resultado_lectura { leido, ilegible, rechazado };
    // Reads a language file: all 102 texts replace the current ones, or none does. `ilegible`
    // (open or syntax error) has been reported once through `informe`; `rechazado` (a wrong key,
    // order or shape, fewer than 102 terms) is silent.
    resultado_lectura leer_fichero_idioma(const std::filesystem::path& ruta, const funcion_informe& informe);

    // The first of "<carpeta>/<name>.lng" and then the fallback folders that exists; the file
    // in `carpeta` (to be reported missing) when none does.
    [[nodiscard]] static std::filesystem::path buscar_fichero_idioma(const opciones_idioma& opciones,
                                                                     std::string_view nombre);

private:
    [[nodiscard]] static std::optional<std::size_t> posicion(std::string_view clave);
    std::string m_nombre = "es";
    std::array<std::string, numero_textos> m_textos;
};

}  // namespace quilvar
