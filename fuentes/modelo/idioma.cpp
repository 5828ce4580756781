/*
 * Holds the interface texts of one language and fills in their ~ placeholders. Every instance
 * starts from the built-in table, where position i gives the key and default of text i. A language
 * file replaces all of them only when its first entries match that table key by key. The shared
 * instance is created on first use from options that preparar_global may set beforehand, and after
 * that preparar_global refuses. formatear falls back from the loaded text to the built-in one.
 */
#include "modelo/idioma.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <unordered_map>

#include "logica/mensajes.h"
#include "logica/prolog.h"
#include "modelo/ajustes.h"

namespace quilvar {

namespace {

// This order is the order a language file must follow, and each key's position is its index in
// m_textos; inserting or moving an entry changes which file line fills which text.
constexpr std::array<idioma::entrada, idioma::numero_textos> textos_por_defecto{{
    {"completar", "Completar"},
    {"iniciar", "Iniciar"},
    {"cancelar", "Cancelar"},
    {"aceptar", "Aceptar"},
    {"construccion_del_arbol", "Construcción del árbol"},
    {"nivel", "Nivel (-+)"},
    {"deteccion_de_ciclos", "Deteccion ciclos (q)"},
    {"regla_de_seleccion", "Regla de seleccion (e r t)"},
    {"regla_de_busqueda", "Regla de busqueda (d f g)"},
    {"si", "Si"},
    {"no", "No"},
    {"izquierda", "Izqda-Drcha"},
    {"derecha", "Drcha-Izqda"},
    {"indeterminada", "Indeterminada"},
    {"arriba", "Arriba-abajo"},
    {"abajo", "Abajo-arriba"},
    {"visualizacion", "Visualización"},
    {"factor_horizontal", "Factor horizontal (cursor izda-drcha)"},
    {"salto_vertical", "Salto vertical (cursor arriba-abajo)"},
    {"desplazamiento_horizontal", "Despl. horizontal (SHIFT + cursor izda-drcha)"},
    {"desplazamiento_vertical", "Despl. vertical (SHIFT + cursor izda-drcha)"},
    {"tamano_fuente", "Tamaño fuente"},
    {"etiqueta_de_arcos", "Etiqueta de arcos (z)"},
    {"umg", "U.M.G."},
    {"numero_clausula", "Núm. cláusula"},
    {"ambos", "Ambos"},
    {"objetivo_mostrado", "Objetivo mostrado (a)"},
    {"completo", "Completo"},
    {"seleccionado", "Seleccionado"},
    {"alineacion_objetivos", "Alineación objetivos (o)"},
    {"edicion", "Edición"},
    {"programa", "Programa"},
    {"objetivo", "Objetivo"},
    {"datos", "Datos"},
    {"datos_consultar", "Consultar"},
    {"datos_guardar", "Guardar"},
    {"explorar", "Explorar..."},
    {"detalles", "Detalles (*)"},
    {"estado", "Estado"},
    {"incompleto", "Incompleto"},
    {"numero_nodos", "Número nodos"},
    {"maxima_profundidad", "Máxima profundidad"},
    {"numero_de_paginas", "Número de páginas"},
    {"horizontal", "Horizontal"},
    {"vertical", "Vertical"},
    {"guardar_en_postscript", "Guardar en postscript"},
    {"nombre_del_fichero", "Nombre del fichero"},
    {"archivo_menu", "Archivo"},
    {"editar_menu", "Editar"},
    {"ejecutar_menu", "Ejecutar"},
    {"configuracion_menu", "Configuración"},
    {"ayuda_menu", "Ayuda"},
    {"consultar_menu", "Consultar..."},
    {"guardar_menu", "Guardar..."},
    {"detalles_menu", "Detalles...(*)"},
    {"imprimir_menu", "Imprimir..."},
    {"exportar_menu", "Exportar..."},
    {"salir_menu", "Salir"},
    {"editor_externo_menu", "Editor externo"},
    {"programa_menu", "Programa (RETURN)"},
    {"hasta_exito_menu", "Hasta éxito (x)"},
    {"hasta_punto_de_ruptura_menu", "Hasta punto de ruptura (TAB)"},
    {"paso_a_paso_menu", "Paso a paso (s)"},
    {"iniciar_menu", "Iniciar (i)"},
    {"restaurar_menu", "Restaurar (HOME)"},
    {"visualizacion_menu", "Visualizacion..."},
    {"construccion_menu", "Construcción del árbol..."},
    {"ayuda_teclas_menu", "Ayuda teclas..."},
    {"acerca_de_menu", "Acerca de..."},
    {"barra_estado", "Prg: ~w, Obj: ~w, Est: ~w, Nodos: ~d, Prof: ~d, R.Sel: ~w, R.Búsq: ~w"},
    {"exito", "~d. éxito~n~w"},
    {"fallo", "~d) ~w~nfallo"},
    {"tope", "~d) ~w~n..."},
    {"ciclo_ciclica", "~d) ~w~nRama~nciclica->~d"},
    {"ciclo_repetida", "~d) ~w~nRama~nrepetida->~d"},
    {"corte", "~d) Rama~npodada cl(~d)"},
    {"error_nombre_fichero", "No se ha encontrado ~n~n~w"},
    {"error_lectura_fichero", "Error de sintexis en ~w~n~w~nFila : ~d"},
    {"error_creacion_arbol", "Se ha producido un error~n~w~nInténtelo de nuevo"},
    {"error_falta_memoria", "Falta memoria para la pila global.\nGráfico incompleto"},
    {"pasos_de_resolucion", "Pasos de resolución"},
    {"clausula_seleccionada", "Cláusula seleccionada: "},
    {"objetivo_previo", "Objetivo previo: "},
    {"formula_atomica_seleccionada", "Formula atómica seleccionada: "},
    {"nuevo_objetivo", "Nuevo Objetivo: "},
    {"iteracion", "Iteracion "},
    {"unifican", "---------> Unifican"},
    {"paso1", "   Paso 1: "},
    {"paso2", "   Paso 2: Par de discordancia D"},
    {"paso3", "   Paso 3: "},
    {"paso4", "   Paso 4: "},
    {"paso5", "   Paso 5: Sigma"},
    {"son_iguales", "Son iguales"},
    {"son_distintos", "Son distintos"},
    {"variable_y_termino", "Variable y termino. OK"},
    {"no_occur_chech", "No hay occur check. OK"},
    {"ac_visualizacion", "Quilvar 3.2"},
    {"ac_version", "Versión en Español"},
    {"ac_arboles", "Arboles SLD / SLD trees"},
    {"ac_director", "Director del proyecto : ~w"},
    {"ac_alumno", "Alumno : ~w"},
    {"ac_fecha", "Enero 2002"},
}};

const std::unordered_map<std::string_view, std::size_t>& indice_claves() {
    // Built once, on first use, mapping each key to its position; the views point into the
    // constant table, so they never dangle.
    static const auto indice = [] {
        std::unordered_map<std::string_view, std::size_t> m;
        for (std::size_t i = 0; i < textos_por_defecto.size(); ++i) m.emplace(textos_por_defecto[i].clave, i);
        return m;
    }();
    return indice;
}

// The text of a language-file entry: a quoted text, or an atomic value written as text.
std::optional<std::string> texto_de_valor(termino v) {
    switch (v.clase()) {
        case clase_termino::atomo: return std::string(v.valor_atomo().texto());
        case clase_termino::cadena: return std::string(v.valor_cadena());
        case clase_termino::entero: return v.texto_entero();
        case clase_termino::flotante: return prolog::escribir_q(v);
        // Any other kind of term, such as a compound, makes the whole file rejected.
        default: return std::nullopt;
    }
}

// The printed form of what went wrong while reading a language file: what failed, on which file.
std::string forma_impresa(const std::filesystem::path& ruta) {
    std::error_code ec;
    // An open failure is told apart only by whether the path exists: either a missing file, or one
    // that could not be opened.
    if (!std::filesystem::exists(ruta, ec)) {
        return "open/4: source_sink `" + ruta.string() + "' does not exist";
    }
    return "open/4: No permission to open source_sink `" + ruta.string() + "'";
}

// Guards the two variables below, which preparar_global and the first call of global share.
std::mutex cerrojo_global;
std::optional<opciones_idioma> opciones_globales;
bool global_creado = false;

}  // namespace

void informar_en_stderr(const std::string& mensaje) { std::cerr << mensaje << '\n'; }

bool argumento_formato::es_entero() const {
    if (m_entero) return true;
    std::string_view s = m_texto;
    // An optional leading minus, then at least one digit: "-12" is an integer, while "-" and ""
    // are not.
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> formatear_estricto(std::string_view formato, const argumentos_formato& argumentos) {
    std::string texto;
    texto.reserve(formato.size() + 16);
    std::size_t siguiente = 0;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        const char c = formato[i];
        if (c != '~') {
            texto += c;
            continue;
        }
        // A ~ at the very end has no directive and fails the whole format.
        if (++i == formato.size()) return std::nullopt;
        switch (formato[i]) {
            case 'w':
            case 'a':
                // ~w and ~a insert the next argument as it is; ~d does too, but only when that
                // argument is an integer.
                if (siguiente == argumentos.size()) return std::nullopt;
                texto += argumentos[siguiente++].texto();
                break;
            case 'd':
                if (siguiente == argumentos.size() || !argumentos[siguiente].es_entero()) return std::nullopt;
                texto += argumentos[siguiente++].texto();
                break;
            case 'n': texto += '\n'; break;
            case '~': texto += '~'; break;
            default: return std::nullopt;
        }
    }
    // Leftover arguments also fail, so the format and the arguments must match exactly. Example:
    // "~d) ~w" with 3 and p(X) gives "3) p(X)"; with x and p, or with 3 alone, it gives nothing.
    if (siguiente != argumentos.size()) return std::nullopt;
    return texto;
}

const std::array<idioma::entrada, idioma::numero_textos>& idioma::tabla() { return textos_por_defecto; }

idioma::idioma() {
    // Each instance starts with the built-in texts, so a language file that is missing or rejected
    // still leaves a full set.
    for (std::size_t i = 0; i < numero_textos; ++i) m_textos[i] = textos_por_defecto[i].por_defecto;
}

idioma::idioma(const opciones_idioma& opciones) : idioma() {
    if (opciones.idioma_forzado) {
        m_nombre = *opciones.idioma_forzado;
    } else {
        // A malformed settings file stops start-up elsewhere; here it only leaves the language.
        try {
            // The last idioma entry wins; m_nombre keeps its earlier value when the file has no
            // such entry or cannot be read.
            for (const auto& e : leer_ajustes(opciones.fichero_ajustes)) {
                if (e.clave == "idioma") m_nombre = e.valor;
            }
        } catch (const std::exception&) {
        }
    }
    const funcion_informe informe = opciones.informe ? opciones.informe : funcion_informe(informar_en_stderr);
    // The outcome is not kept: either way, the texts are all from the file or all built in.
    leer_fichero_idioma(buscar_fichero_idioma(opciones, m_nombre), informe);
}

std::filesystem::path idioma::buscar_fichero_idioma(const opciones_idioma& opciones, std::string_view nombre) {
    const std::string fichero = std::string(nombre) + ".lng";
    const auto principal = opciones.carpeta / fichero;
    std::error_code ec;
    // The main folder wins whenever the path exists, and alternatives are tried in order. When
    // none holds the file, the main path is returned, so the read reports on that file.
    if (std::filesystem::exists(principal, ec)) return principal;
    for (const auto& carpeta : opciones.carpetas_alternativas) {
        auto ruta = carpeta / fichero;
        if (std::filesystem::is_regular_file(ruta, ec)) return ruta;
    }
    return principal;
}

idioma::resultado_lectura idioma::leer_fichero_idioma(const std::filesystem::path& ruta,
                                                      const funcion_informe& informe) {
    const auto informar = [&](const std::string& texto) {
        if (informe) {
            informe(texto);
        } else {
            informar_en_stderr(texto);
        }
    };
    std::vector<prolog::termino_leido> terminos;
    try {
        terminos = prolog::leer_fichero(ruta.string(), numero_textos, "iso_latin_1");
    } catch (const prolog::error_apertura&) {
        informar(forma_impresa(ruta));
        return resultado_lectura::ilegible;
    } catch (const prolog::error_sintaxis& e) {
        informar(ruta.string() + ":" + std::to_string(e.linea) + ": Syntax error: " + e.identificador);
        return resultado_lectura::ilegible;
    } catch (const std::exception& e) {
        informar(ruta.string() + ": " + e.what());
        return resultado_lectura::ilegible;
    }
    // Fewer terms than texts is a rejection without any report; terms after the first
    // numero_textos are not looked at here.
    if (terminos.size() < numero_textos) return resultado_lectura::rechazado;
    std::array<std::string, numero_textos> nuevos;
    for (std::size_t i = 0; i < numero_textos; ++i) {
        const termino t = terminos[i].t;
        // Each term must have one argument and the key of the same position in the built-in table;
        // the order of keys in the file is checked, not looked up.
        if (!t.es_compuesto() || t.aridad() != 1 || t.nombre().texto() != textos_por_defecto[i].clave) {
            return resultado_lectura::rechazado;
        }
        auto texto = texto_de_valor(t.argumento(0));
        if (!texto) return resultado_lectura::rechazado;
        nuevos[i] = std::move(*texto);
    }
    // Texts are replaced only after every entry has passed, so a rejected file leaves the earlier
    // texts whole.
    m_textos = std::move(nuevos);
    return resultado_lectura::leido;
}

bool idioma::preparar_global(opciones_idioma opciones) {
    std::lock_guard bloqueo(cerrojo_global);
    // Options only count before the shared instance exists; once global() has built it, a later
    // call changes nothing and returns false.
    if (global_creado) return false;
    opciones_globales = std::move(opciones);
    return true;
}

idioma& idioma::global() {
    // The local static is built once, in a thread-safe way. The flag is set under the lock before
    // the options are taken, so a concurrent preparar_global either lands in time or is refused.
    static idioma instancia = [] {
        opciones_idioma opciones;
        {
            std::lock_guard bloqueo(cerrojo_global);
            global_creado = true;
            if (opciones_globales) opciones = std::move(*opciones_globales);
        }
        return idioma(opciones);
    }();
    return instancia;
}

std::optional<std::size_t> idioma::posicion(std::string_view clave) {
    const auto& indice = indice_claves();
    const auto it = indice.find(clave);
    if (it == indice.end()) return std::nullopt;
    return it->second;
}

std::string_view idioma::texto(std::string_view clave) const {
    const auto i = posicion(clave);
    // An unknown key gives an empty view; a known one views this instance's string, which stays
    // valid while that text is not replaced.
    return i ? std::string_view(m_textos[*i]) : std::string_view();
}

std::string idioma::formatear(std::string_view clave, const argumentos_formato& argumentos) const {
    const auto i = posicion(clave);
    // An unknown key formats to an empty string.
    if (!i) return {};
    if (auto texto = formatear_estricto(m_textos[*i], argumentos)) return std::move(*texto);
    // A loaded text whose placeholders do not fit the arguments falls back to the built-in text of
    // the same key.
    if (auto texto = formatear_estricto(textos_por_defecto[*i].por_defecto, argumentos)) return std::move(*texto);
    // The caller's own arguments disagree with the built-in text: still show what there is.
    std::vector<std::string> textos;
    for (const auto& a : argumentos) textos.push_back(a.texto());
    return quilvar::formatear(textos_por_defecto[*i].por_defecto, textos);
}

std::string idioma::mensaje(const error_mensaje& error) const {
    // An error whose key is not in the table shows its own what() text, unformatted.
    if (!posicion(error.clave)) return error.what();
    argumentos_formato argumentos;
    for (const auto& a : error.argumentos) argumentos.emplace_back(a);
    return formatear(error.clave, argumentos);
}

}  // namespace quilvar
