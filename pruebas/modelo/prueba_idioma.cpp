/*
 * Checks the language layer: the fixed table of 102 keyed texts with their Spanish defaults,
 * strict formatting of ~ directives, and reading a language file. Such a file holds one Prolog
 * term per key, written in ISO Latin-1, and is accepted only whole. The fixture builds these files
 * from the table in a scratch folder, next to a settings file, and collects reports. The later
 * tests check how the language is chosen from sld.ini, a forced name and fallback folders, and
 * then the process-wide instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../carpeta_de_prueba.h"
#include "logica/mensajes.h"
#include "modelo/idioma.h"

namespace quilvar {
namespace {

namespace fs = std::filesystem;

// Root of the source tree; the shipped lenguaje/es.lng and en.lng are read from here.
const fs::path raiz = QUILVAR_RAIZ;

// A scratch folder per test with its own language folder and settings file.
class IdiomaFichero : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh folder and points both the settings file and the language folder
        // into it.
        carpeta = pruebas::carpeta_de_prueba("quilvar_idioma");
        fs::create_directories(carpeta / "lenguaje");
        opciones.fichero_ajustes = carpeta / "sld.ini";
        opciones.carpeta = carpeta / "lenguaje";
        opciones.informe = [this](const std::string& m) { informes.push_back(m); };
    }
    void TearDown() override { fs::remove_all(carpeta); }

    void escribir(const fs::path& ruta, const std::string& bytes) {
        fs::create_directories(ruta.parent_path());
        // Binary mode keeps the bytes as given, so Latin-1 and stray bytes reach the reader
        // unchanged.
        std::ofstream(ruta, std::ios::binary) << bytes;
    }
    // The built-in texts in the file format, ISO Latin-1, optionally changed term by term.
    static std::string fichero_por_defecto(std::size_t cuantos = idioma::numero_textos) {
        std::string texto;
        // Terms go out in table order, which the reader requires; asking for fewer than
        // numero_textos makes a file that must be refused.
        for (std::size_t i = 0; i < cuantos; ++i) texto += termino_de(idioma::tabla()[i].clave, idioma::tabla()[i].por_defecto);
        return texto;
    }
    static std::string termino_de(std::string_view clave, std::string_view texto_utf8) {
        std::string t = std::string(clave) + "('";
        for (std::size_t i = 0; i < texto_utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(texto_utf8[i]);
            // Newlines and quotes are escaped so each term stays on one line. Later tests rely on
            // this to drop the first term by cutting at the first newline.
            if (c == '\n') {
                t += "\\n";
            } else if (c == '\'') {
                t += "\\'";
            } else if (c == 0xC3) {  // the accented letters of the table: two bytes in UTF-8, one in Latin-1
                // The next byte holds the letter's low six bits: é is C3 A9, and 0xC0 + (0xA9 &
                // 0x3F) = 0xE9, its Latin-1 byte.
                t += static_cast<char>(0xC0 + (static_cast<unsigned char>(texto_utf8[++i]) & 0x3F));
            } else {
                t += static_cast<char>(c);
            }
        }
        return t + "').\n";
    }

    fs::path carpeta;
    opciones_idioma opciones;
    std::vector<std::string> informes;
};

TEST(Idioma, TablaDeTextos) {
    const auto& tabla = idioma::tabla();
    // The table's size and key uniqueness are fixed; a lost or doubled key would shift every later
    // position.
    ASSERT_EQ(tabla.size(), 102u);
    std::set<std::string_view> claves;
    for (const auto& e : tabla) claves.insert(e.clave);
    EXPECT_EQ(claves.size(), 102u);
    // Positions fixed by the file format, one per group of the table.
    EXPECT_EQ(tabla[0].clave, "completar");
    EXPECT_EQ(tabla[33].clave, "datos");
    EXPECT_EQ(tabla[69].clave, "barra_estado");
    EXPECT_EQ(tabla[79].clave, "error_falta_memoria");
    EXPECT_EQ(tabla[95].clave, "no_occur_chech");
    EXPECT_EQ(tabla[101].clave, "ac_fecha");

    const idioma t;
    EXPECT_EQ(t.nombre(), "es");
    EXPECT_EQ(t.texto("clausula_seleccionada"), "Cláusula seleccionada: ");
    EXPECT_EQ(t.texto("paso1"), "   Paso 1: ");
    EXPECT_EQ(t.texto("error_falta_memoria"), "Falta memoria para la pila global.\nGráfico incompleto");
    // An unknown key gives an empty text rather than failing.
    EXPECT_EQ(t.texto("no_es_una_clave"), "");
    // The loader's messages carry the same texts as the table.
    for (const char* clave : {"error_nombre_fichero", "error_lectura_fichero", "error_creacion_arbol"}) {
        EXPECT_EQ(t.texto(clave), texto_por_defecto(clave)) << clave;
    }
}

TEST(Idioma, FormatoEstricto) {
    struct caso {
        std::string formato;
        argumentos_formato argumentos;
        std::optional<std::string> esperado;
    };
    // ~d takes an integer or the text of one, ~w and ~a take any argument, ~n gives a newline and
    // ~~ a tilde. Too few or too many arguments, an unknown directive or a lone final ~ give
    // nullopt rather than a partial text.
    const std::vector<caso> casos{
        {"~d) ~w~nfallo", {5, "r(b)"}, "5) r(b)\nfallo"},
        {"sin directivas", {}, "sin directivas"},
        {"~~ y ~a", {"x"}, "~ y x"},
        {"~d", {"-12"}, "-12"},  // an integer given as text, as error_mensaje carries it
        {"~d", {"doce"}, std::nullopt},
        {"~w ~w", {"a"}, std::nullopt},
        {"~w", {"a", "b"}, std::nullopt},
        {"~q", {"a"}, std::nullopt},
        {"al final ~", {}, std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(formatear_estricto(c.formato, c.argumentos), c.esperado) << c.formato;
}

TEST(Idioma, MensajeDelCargador) {
    const idioma t;
    // The error key picks the table text, and its arguments fill the directives in order.
    EXPECT_EQ(t.mensaje(error_mensaje("error_lectura_fichero", {"prueba", "operator_expected", "3"})),
              "Error de sintexis en prueba\noperator_expected\nFila : 3");
    EXPECT_EQ(t.mensaje(error_mensaje("error_nombre_fichero", {"prueba"})), "No se ha encontrado \n\nprueba");
}

TEST_F(IdiomaFichero, LosFicherosDistribuidosSeLeenSinMensaje) {
    idioma es;
    EXPECT_EQ(es.leer_fichero_idioma(raiz / "lenguaje/es.lng", opciones.informe), idioma::resultado_lectura::leido);
    const idioma defecto;
    // The shipped Spanish file must reproduce every default exactly.
    for (const auto& e : idioma::tabla()) EXPECT_EQ(es.texto(e.clave), defecto.texto(e.clave)) << e.clave;

    idioma en;
    EXPECT_EQ(en.leer_fichero_idioma(raiz / "lenguaje/en.lng", opciones.informe), idioma::resultado_lectura::leido);
    EXPECT_TRUE(informes.empty());
    std::size_t cambiados = 0;
    for (const auto& e : idioma::tabla()) {
        cambiados += en.texto(e.clave) != e.por_defecto;
        // Every directive survives the translation, in order.
        std::string a, b;
        // Collects each ~ with the character after it, so "~d) ~w~nfallo" gives "~d~w~n"; the
        // translation must give the same string.
        for (std::size_t i = 0; i + 1 < e.por_defecto.size(); ++i)
            if (e.por_defecto[i] == '~') a += e.por_defecto.substr(i, 2);
        const auto tr = en.texto(e.clave);
        for (std::size_t i = 0; i + 1 < tr.size(); ++i)
            if (tr[i] == '~') b += tr.substr(i, 2);
        EXPECT_EQ(a, b) << e.clave;
    }
    // More than 90 of the 102 texts must differ from the Spanish ones, so a file that silently
    // fell back would fail here.
    EXPECT_GT(cambiados, 90u);
    EXPECT_EQ(en.texto("completar"), "Complete");
    EXPECT_EQ(en.formatear("fallo", {5, "r(b)"}), "5) r(b)\nfailure");
}

TEST_F(IdiomaFichero, TodoONada) {
    // Writes all 102 terms in table order, with the text of one key replaced.
    auto cambiado = [&](std::string_view clave, std::string_view texto) {
        std::string f;
        for (const auto& e : idioma::tabla()) f += termino_de(e.clave, e.clave == clave ? texto : e.por_defecto);
        return f;
    };
    std::string intercambiado;
    for (std::size_t i = 0; i < idioma::numero_textos; ++i) {
        // Swaps the second and third terms and keeps the rest in order.
        const std::size_t j = i == 1 ? 2 : i == 2 ? 1 : i;
        intercambiado += termino_de(idioma::tabla()[j].clave, idioma::tabla()[j].por_defecto);
    }
    std::string primero_cambiado = cambiado("completar", "Hecho");
    struct caso {
        std::string nombre;
        std::string contenido;
        idioma::resultado_lectura resultado;
        std::string completar;  // the text of the first key afterwards
    };
    // Terms are read one by one in table order: 102 well-formed terms replace all texts, and
    // nothing after them is parsed. A wrong key order, a missing term, a term without exactly one
    // atomic text, or an empty file is refused with no report. A syntax error makes the file
    // ilegible, with one report.
    const std::vector<caso> casos{
        {"los 102 con otro primer texto", primero_cambiado, idioma::resultado_lectura::leido, "Hecho"},
        {"mas de 102 terminos", primero_cambiado + "sobra('x').\nesto no se lee ni es (Prolog", idioma::resultado_lectura::leido, "Hecho"},
        {"segundo y tercero intercambiados", "completar('Hecho').\n" + intercambiado.substr(intercambiado.find('\n') + 1), idioma::resultado_lectura::rechazado, "Completar"},
        {"101 terminos", "completar('Hecho').\n" + fichero_por_defecto(101).substr(fichero_por_defecto(101).find('\n') + 1), idioma::resultado_lectura::rechazado, "Completar"},
        {"un termino de dos argumentos", primero_cambiado.substr(0, primero_cambiado.rfind("ac_fecha")) + "ac_fecha('a', 'b').\n", idioma::resultado_lectura::rechazado, "Completar"},
        {"un texto compuesto", primero_cambiado.substr(0, primero_cambiado.rfind("ac_fecha")) + "ac_fecha(f(x)).\n", idioma::resultado_lectura::rechazado, "Completar"},
        {"vacio", "", idioma::resultado_lectura::rechazado, "Completar"},
        {"error de sintaxis", "completar('Hecho').\niniciar(('.\n", idioma::resultado_lectura::ilegible, "Completar"},
    };
    for (const auto& c : casos) {
        informes.clear();
        escribir(carpeta / "lenguaje/xx.lng", c.contenido);
        idioma t;
        EXPECT_EQ(t.leer_fichero_idioma(carpeta / "lenguaje/xx.lng", opciones.informe), c.resultado) << c.nombre;
        // "Completar" is the default, so a refused file changes nothing, not even the terms read
        // before the fault.
        EXPECT_EQ(t.texto("completar"), c.completar) << c.nombre;
        EXPECT_EQ(t.texto("iniciar"), "Iniciar") << c.nombre;
        EXPECT_EQ(informes.size(), c.resultado == idioma::resultado_lectura::ilegible ? 1u : 0u) << c.nombre;
    }
}

TEST_F(IdiomaFichero, ErroresDeLecturaSeInformanUnaVezConSuFormaImpresa) {
    escribir(carpeta / "lenguaje/xx.lng", "completar('Hecho').\n\niniciar(('.\n");
    idioma t;
    // The single report is the reader's printed error and names the file.
    t.leer_fichero_idioma(carpeta / "lenguaje/xx.lng", opciones.informe);
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_NE(informes[0].find("xx.lng"), std::string::npos) << informes[0];
    EXPECT_NE(informes[0].find("Syntax error"), std::string::npos) << informes[0];

    informes.clear();
    t.leer_fichero_idioma(carpeta / "lenguaje/no_existe.lng", opciones.informe);
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_NE(informes[0].find("no_existe.lng"), std::string::npos) << informes[0];
    EXPECT_NE(informes[0].find("does not exist"), std::string::npos) << informes[0];

    informes.clear();
    // A folder with the .lng name cannot be read as a file: one report, and the defaults are kept.
    fs::create_directories(carpeta / "lenguaje/carpeta.lng");
    t.leer_fichero_idioma(carpeta / "lenguaje/carpeta.lng", opciones.informe);
    EXPECT_EQ(informes.size(), 1u);
    EXPECT_EQ(t.texto("completar"), "Completar");
}

TEST_F(IdiomaFichero, LatinUnoYBytesAjenos) {
    // é is the single byte E9 in the file and two bytes of UTF-8 in the table.
    escribir(carpeta / "lenguaje/xx.lng", termino_de("completar", "Completé") + fichero_por_defecto().substr(fichero_por_defecto().find('\n') + 1));
    idioma t;
    ASSERT_EQ(t.leer_fichero_idioma(carpeta / "lenguaje/xx.lng", opciones.informe), idioma::resultado_lectura::leido);
    EXPECT_EQ(t.texto("completar"), "Completé");

    // A file saved as UTF-8 reads as Latin-1 letters: odd texts, never a failure.
    escribir(carpeta / "lenguaje/yy.lng", "completar('Completé \xF0\x9F\x98\x80 \x80\x9F').\n" + fichero_por_defecto().substr(fichero_por_defecto().find('\n') + 1));
    idioma u;
    u.leer_fichero_idioma(carpeta / "lenguaje/yy.lng", opciones.informe);
    // Only that reading returns and leaves other keys intact is checked, not what the first text
    // becomes.
    EXPECT_EQ(u.texto("iniciar"), "Iniciar");
}

TEST_F(IdiomaFichero, FicheroEnorme) {
    // Past the 102nd term nothing is read, however much follows.
    std::string contenido = fichero_por_defecto();
    contenido.replace(contenido.find("Completar"), 9, "Hecho");
    // 16u << 20 bytes, that is 16 MiB of filler, follow the 102nd term.
    contenido += std::string(16u << 20, 'x');
    escribir(carpeta / "lenguaje/xx.lng", contenido);
    idioma t;
    EXPECT_EQ(t.leer_fichero_idioma(carpeta / "lenguaje/xx.lng", opciones.informe), idioma::resultado_lectura::leido);
    EXPECT_EQ(t.texto("completar"), "Hecho");

    // One enormous text in the first term: read or refused, never a crash.
    escribir(carpeta / "lenguaje/yy.lng", "completar('" + std::string(8u << 20, 'y') + "').\n");
    idioma u;
    u.leer_fichero_idioma(carpeta / "lenguaje/yy.lng", opciones.informe);
    // A file of one term is refused whatever its size, so the default stays.
    EXPECT_EQ(u.texto("completar"), "Completar");
}

TEST_F(IdiomaFichero, DirectivasQueNoCasanVuelvenAlTextoEspanol) {
    std::string f;
    for (const auto& e : idioma::tabla()) {
        std::string_view texto = e.por_defecto;
        // This text keeps the default's directives in the same order with new words, so it is
        // used.
        if (e.clave == "barra_estado") texto = "P ~w O ~w E ~w N ~d D ~d S ~w B ~w";
        if (e.clave == "fallo") texto = "~d) ~w ~w fallido";  // one directive too many
        // A third directive makes this text's directives differ from the default's.
        if (e.clave == "corte") texto = "~w) poda ~d~d";
        if (e.clave == "tope") texto = "~d ~x";
        f += termino_de(e.clave, texto);
    }
    escribir(carpeta / "lenguaje/xx.lng", f);
    idioma t;
    // The file is still read: a text with mismatching directives falls back to Spanish only for
    // its own key.
    ASSERT_EQ(t.leer_fichero_idioma(carpeta / "lenguaje/xx.lng", opciones.informe), idioma::resultado_lectura::leido);
    EXPECT_EQ(t.formatear("barra_estado", {"programa.pl", "objetivo.pl", "Completo", 7, 3, "Izqda-Drcha", "Arriba-abajo"}),
              "P programa.pl O objetivo.pl E Completo N 7 D 3 S Izqda-Drcha B Arriba-abajo");
    EXPECT_EQ(t.formatear("fallo", {5, "r(b)"}), "5) r(b)\nfallo");
    EXPECT_EQ(t.formatear("corte", {4, 2}), "4) Rama\npodada cl(2)");
    EXPECT_EQ(t.formatear("tope", {4, "p"}), "4) p\n...");
}

TEST_F(IdiomaFichero, CreacionLeeElIdiomaDeSldIni) {
    std::string en = fichero_por_defecto();
    en.replace(en.find("Completar"), 9, "Complete");
    escribir(carpeta / "lenguaje/en.lng", en);
    // Only the idioma term decides the language; the other settings terms do not stop it being
    // found.
    escribir(carpeta / "sld.ini", "editor(emacs).\nidioma(en).\nnodoColor(red).\n");
    const idioma t(opciones);
    EXPECT_EQ(t.nombre(), "en");
    EXPECT_EQ(t.texto("completar"), "Complete");
    EXPECT_TRUE(informes.empty());

    // --lang wins over the settings file.
    opciones.idioma_forzado = "es";
    const idioma forzado(opciones);
    EXPECT_EQ(forzado.nombre(), "es");
    EXPECT_EQ(forzado.texto("completar"), "Completar");
    ASSERT_EQ(informes.size(), 1u);  // this folder has no es.lng
    EXPECT_NE(informes[0].find("es.lng"), std::string::npos);
}

TEST_F(IdiomaFichero, SinSldIniNiCarpetaUnSoloAviso) {
    fs::remove_all(carpeta / "lenguaje");
    // With no settings file Spanish is chosen, and its missing file is reported once.
    const idioma t(opciones);
    EXPECT_EQ(t.nombre(), "es");
    ASSERT_EQ(informes.size(), 1u);
    EXPECT_NE(informes[0].find("es.lng"), std::string::npos);
    EXPECT_EQ(t.texto("completar"), "Completar");
}

TEST_F(IdiomaFichero, SldIniMalFormadoDejaEs) {
    for (const std::string ini : {"idioma(en", "idioma.", "idioma(en, fr).", "\xff\xfe(("}) {
        informes.clear();
        // en.lng is unreadable and es.lng is valid, so staying on Spanish reads without a report.
        // An ini that is cut short, has no argument, has two arguments or holds stray bytes leaves
        // Spanish silently.
        escribir(carpeta / "lenguaje/en.lng", "nada.");
        escribir(carpeta / "lenguaje/es.lng", fichero_por_defecto());
        escribir(carpeta / "sld.ini", ini);
        const idioma t(opciones);
        EXPECT_EQ(t.nombre(), "es") << ini;
        EXPECT_TRUE(informes.empty()) << ini;
    }
}

TEST_F(IdiomaFichero, CarpetasAlternativas) {
    std::string en = fichero_por_defecto();
    en.replace(en.find("Completar"), 9, "Complete");
    escribir(carpeta / "instalado/en.lng", en);
    escribir(carpeta / "otra/en.lng", "rota(");
    opciones.idioma_forzado = "en";
    // Folders are tried in order after the main one: the missing one is skipped and the first
    // holding en.lng wins, so the broken copy in otra is never read or reported.
    opciones.carpetas_alternativas = {carpeta / "vacia", carpeta / "instalado", carpeta / "otra"};
    const idioma t(opciones);
    EXPECT_EQ(t.texto("completar"), "Complete");
    EXPECT_TRUE(informes.empty());

    // The working directory's folder comes first.
    escribir(carpeta / "lenguaje/en.lng", fichero_por_defecto());
    const idioma local(opciones);
    EXPECT_EQ(local.texto("completar"), "Completar");
}

TEST(IdiomaGlobal, UnaInstanciaPreparadaAntesDeSuPrimerUso) {
    opciones_idioma o;
    o.carpeta = raiz / "lenguaje";
    o.fichero_ajustes = raiz / "no_hay_sld.ini";
    std::vector<std::string> informes;
    o.informe = [&](const std::string& m) { informes.push_back(m); };
    // The second call returns false, and the first may as well, so the name and the reports are
    // checked only when this call did the set-up.
    const bool preparado = idioma::preparar_global(o);
    idioma& g = idioma::global();
    // global() hands back the same instance on every call.
    EXPECT_EQ(&g, &idioma::global());
    EXPECT_FALSE(idioma::preparar_global({}));
    if (preparado) {
        EXPECT_TRUE(informes.empty());
        EXPECT_EQ(g.nombre(), "es");
    }
    EXPECT_EQ(g.texto("cancelar"), "Cancelar");
}

}  // namespace
}  // namespace quilvar
