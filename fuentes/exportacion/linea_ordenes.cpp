/*
 * Runs Quilvar without a window. leer_ordenes turns the argument list into an ordenes record and
 * checks it. ejecutar_ordenes checks the export format, seeds the random source when asked and
 * sets up the message table. It then either prints a trace, or builds the tree once and writes
 * statistics, text, a JSON or text file, or hands off to an extra exporter keyed by extension. Bad
 * usage returns 2; build and write errors return 1.
 */
#include "exportacion/linea_ordenes.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "exportacion/carpetas_datos.h"
#include "exportacion/escritura_segura.h"
#include "exportacion/exportar_arbol.h"
#include "modelo/ejecucion.h"
#include "modelo/idioma.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_visualizacion.h"
#include "traza/unifica_sf.h"

namespace quilvar {

namespace {

template <typename T>
bool numero(const std::string& texto, T& valor) {
    // Succeeds only when the whole text is read: a leading '+', trailing text, an empty string or
    // an out-of-range value all give false, so "12x" is rejected.
    const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return ec == std::errc{} && fin == texto.data() + texto.size();
}

std::string extension(const std::string& ruta) {
    // Lower-cased with the dot removed: "OUT.PNG" gives "png", and a path without an extension
    // gives "".
    std::string e = std::filesystem::path(ruta).extension().string();
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e.empty() ? e : e.substr(1);
}

}  // namespace

std::string uso() {
    return "usage: quilvar [--program FILE --goal FILE [--depth N] [--search arriba|abajo|indeterminada]\n"
           "               [--select izquierda|derecha|indeterminada] [--cycles si|no] [--seed N]\n"
           "               [--lang NAME] (--export OUT.json|txt|eps|svg|png|pdf | --stats | --print\n"
           "               | --trace N)]\n"
           "With no arguments Quilvar opens its window on ejemplos/programa.pl and ejemplos/objetivo.pl.\n";
}

std::optional<ordenes> leer_ordenes(const std::vector<std::string>& args, std::string& error) {
    ordenes o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop never
        // reads that value as an option. An option given last has no value and fails.
        const auto valor = [&](std::string& destino) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            destino = args[++i];
            return true;
        };
        std::string v;
        if (a == "--program") {
            if (!valor(o.programa)) return std::nullopt;
        } else if (a == "--goal") {
            if (!valor(o.objetivo)) return std::nullopt;
        } else if (a == "--export") {
            if (!valor(o.exportar)) return std::nullopt;
        } else if (a == "--lang") {
            if (!valor(o.idioma)) return std::nullopt;
        } else if (a == "--stats") {
            o.estadisticas = true;
        } else if (a == "--print") {
            o.imprimir = true;
        } else if (a == "--depth") {
            if (!valor(v)) return std::nullopt;
            int n = 0;
            if (!numero(v, n) || n < 1 || n > 100) {
                error = "--depth takes a whole number from 1 to 100";
                return std::nullopt;
            }
            o.construccion.profundidad = n;
        } else if (a == "--search") {
            if (!valor(v)) return std::nullopt;
            // The word is passed on to regla_busqueda_de without a check here; the same holds for
            // --select.
            o.construccion.reglas.busqueda = regla_busqueda_de(v);
        } else if (a == "--select") {
            if (!valor(v)) return std::nullopt;
            o.construccion.reglas.seleccion = regla_seleccion_de(v);
        } else if (a == "--cycles") {
            if (!valor(v)) return std::nullopt;
            if (v != "si" && v != "no") {
                error = "--cycles takes si or no";
                return std::nullopt;
            }
            o.construccion.reglas.ciclos = v == "si";
        } else if (a == "--seed") {
            if (!valor(v)) return std::nullopt;
            std::uint64_t s = 0;
            if (!numero(v, s)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.semilla = s;
        } else if (a == "--trace") {
            if (!valor(v)) return std::nullopt;
            int n = 0;
            if (!numero(v, n)) {
                error = "--trace takes a node number";
                return std::nullopt;
            }
            // Any whole number is accepted, zero and negatives included; whether such a node
            // exists is known only after the build.
            o.traza = n;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Options may come in any order, and a repeated one overwrites the earlier value; the required
    // ones are checked only after the whole list.
    if (o.programa.empty() || o.objetivo.empty()) {
        error = "--program and --goal are both needed";
        return std::nullopt;
    }
    // Each action counts 1, so --stats with --print gives 2 and no action gives 0; both are
    // refused.
    const int acciones = !o.exportar.empty() + o.estadisticas + o.imprimir + o.traza.has_value();
    if (acciones != 1) {
        error = "give exactly one of --export, --stats, --print and --trace";
        return std::nullopt;
    }
    return o;
}

namespace {

// The message table of this run: --lang wins over sld.ini; its one report goes to `err`.
const idioma& preparar_textos(const ordenes& o, std::ostream& err) {
    opciones_idioma opciones;
    opciones.carpetas_alternativas = carpetas_idioma();
    if (!o.idioma.empty()) opciones.idioma_forzado = o.idioma;
    opciones.informe = [&err](const std::string& mensaje) { err << mensaje << '\n'; };
    idioma::preparar_global(std::move(opciones));
    return idioma::global();
}

// --trace N: the build driver fills the node and program records the trace reads.
int imprimir_traza(const ordenes& o, const idioma& textos, std::ostream& out, std::ostream& err) {
    informacion_general infoG;
    informacion_visualizacion infoV;
    informacion_construccion infoC;
    informacion_colores infoCol;
    recorrido<informacion_arbol> recArbol;
    recorrido<informacion_programa> recProg;
    infoG.programa = o.programa;
    infoG.objetivo = o.objetivo;
    infoC.nivel = o.construccion.profundidad;
    infoC.regla_busqueda = std::string(palabra_regla(o.construccion.reglas.busqueda));
    infoC.regla_seleccion = std::string(palabra_regla(o.construccion.reglas.seleccion));
    infoC.deteccion_ciclos = o.construccion.reglas.ciclos ? "si" : "no";
    servicios_ejecucion servicios;
    servicios.informe = [&err](const std::string& mensaje) { err << mensaje << '\n'; };
    servicios.textos = &textos;
    ejecucion ejec(infoG, infoV, infoC, infoCol, recArbol, recProg, std::move(servicios));
    // A failed build returns 1 with no message of its own here; any report has gone through the
    // informe callback above.
    if (!ejec.construir()) return 1;
    const auto traza = traza_de_nodo(recArbol, recProg, static_cast<std::size_t>(*o.traza), textos);
    if (!traza) {
        err << "quilvar: node " << *o.traza << " has no clause step to explain\n";
        return 1;
    }
    out << *traza;
    // Adds a newline only when the trace lacks a final one; an empty trace prints nothing.
    if (!traza->empty() && traza->back() != '\n') out << '\n';
    return 0;
}

}  // namespace

int ejecutar_ordenes(const std::vector<std::string>& argumentos, std::ostream& out,
                     std::ostream& err, const std::map<std::string, exportador>& extra) {
    std::string error;
    const auto o = leer_ordenes(argumentos, error);
    if (!o) {
        err << "quilvar: " << error << '\n' << uso();
        return 2;
    }
    const std::string formato = extension(o->exportar);
    // Checked before the build, so an unsupported extension costs no work. With --stats, --print
    // or --trace the export path is empty and this check is skipped.
    if (!o->exportar.empty() && formato != "json" && formato != "txt" && !extra.contains(formato)) {
        err << "quilvar: cannot export to ." << formato << " files\n" << uso();
        return 2;
    }
    if (o->semilla) sembrar_azar(*o->semilla);
    const idioma& textos = preparar_textos(*o, err);
    // The trace takes its own path and never reaches the timed build below.
    if (o->traza) return imprimir_traza(*o, textos, out, err);
    try {
        const auto inicio = std::chrono::steady_clock::now();
        const arbol_visual arbol = resolver_xpce(o->objetivo, o->programa, o->construccion);
        // Only the build is timed, not the writing, and the time is printed only for --stats.
        const std::chrono::duration<double> tiempo = std::chrono::steady_clock::now() - inicio;
        if (o->estadisticas) {
            const auto r = resumir(arbol);
            // 200 bytes leaves room for this line, and snprintf truncates rather than writing past
            // the buffer.
            char linea[200];
            std::snprintf(linea, sizeof linea,
                          "%zu nodes, deepest level %d, %s, %zu successes, built in %.3f s\n", r.nodos,
                          r.nivel_maximo, r.completo ? "complete" : "incomplete", r.exitos,
                          tiempo.count());
            out << linea;
        } else if (o->imprimir) {
            exportar_texto(arbol, out);
        } else if (formato == "json" || formato == "txt") {
            // File output goes through the temporary-and-rename writer, so a failed write leaves
            // an existing OUT as it was.
            escribir_fichero_seguro(o->exportar, [&](std::ostream& s) {
                if (formato == "json") {
                    exportar_json(arbol, s);
                } else {
                    exportar_texto(arbol, s);
                }
            });
        } else {
            // Reached only for a format found in extra, as checked before the build; the exporter
            // writes the file itself.
            extra.at(formato)(arbol, *o, o->exportar);
        }
        return 0;
    } catch (...) {
        // Any exception from the build or the writing ends here. Its message, when
        // mensaje_del_error_actual gives one, goes to err, and the exit status is 1.
        if (const auto mensaje = mensaje_del_error_actual(textos)) err << *mensaje << '\n';
    }
    return 1;
}

}  // namespace quilvar
