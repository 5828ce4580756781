/*
 * Runs one build and turns its result into the records the views read. construir asks the build
 * service for a tree and flattens it with aplanar into a local result; only when that succeeds are
 * the shared tree and program records and the counters replaced. parametrizar then places each
 * node from its parent's position and measures each program line to size the drawing. Any
 * exception from the engine or from flattening goes through capturar, which sorts it into
 * cancelled, out of memory, a ready message or plain text.
 */
#include "modelo/ejecucion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string_view>

#include "logica/almacen.h"
#include "logica/mensajes.h"
#include "logica/prolog.h"
#include "modelo/informacion_colores.h"
#include "modelo/informacion_construccion.h"
#include "modelo/informacion_general.h"
#include "modelo/informacion_visualizacion.h"

namespace quilvar {

namespace {

// What a successful build leaves behind; moved into the shared objects only when complete.
struct resultado_construccion {
    recorrido<informacion_arbol> arbol;
    recorrido<informacion_programa> programa;
    int maxima_profundidad = 0;
    // Set when some node stopped at the depth limit, which makes the state incompleto.
    bool incompleto = false;
};

rbs reglas_de(const informacion_construccion& infoC) {
    rbs r;
    // Any text other than the two known ones, including an empty one, selects the indeterminate
    // rule; the same holds for the selection rule below.
    r.busqueda = infoC.regla_busqueda == "arriba"  ? regla_busqueda::arriba
                 : infoC.regla_busqueda == "abajo" ? regla_busqueda::abajo
                                                   : regla_busqueda::indeterminada;
    r.seleccion = infoC.regla_seleccion == "izquierda" ? regla_seleccion::izquierda
                  : infoC.regla_seleccion == "derecha" ? regla_seleccion::derecha
                                                       : regla_seleccion::indeterminada;
    r.ciclos = infoC.deteccion_ciclos == "si";
    return r;
}

struct error_arbol : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The flat pre-order tree into node records. The tree is checked as it goes: a parent must be an
// inner node on the path from the root to the previous node, and node n must be element n.
void aplanar(arbol_visual& arbol, const informacion_colores& infoCol, const idioma& textos,
             resultado_construccion& r) {
    auto& nodos = arbol.nodos;
    r.arbol.reservar(nodos.size());
    std::vector<std::shared_ptr<informacion_arbol>> registros;
    registros.reserve(nodos.size());
    std::vector<std::int32_t> camino;       // indices from the root to the previous node
    std::vector<std::int32_t> hijos_vistos(nodos.size(), 0);
    for (std::size_t i = 0; i < nodos.size(); ++i) {
        auto& n = nodos[i];
        // Node numbers are one-based and dense, while parent references are zero-based indices
        // into the vector; only the root may have parent -1.
        if (n.numero != static_cast<int>(i) + 1) {
            throw error_arbol("node " + std::to_string(n.numero) + " found at place " + std::to_string(i + 1));
        }
        if (i == 0) {
            if (n.padre != -1) throw error_arbol("the first node is not the root");
        } else {
            while (!camino.empty() && camino.back() != n.padre) camino.pop_back();
            if (camino.empty()) throw error_arbol("node " + std::to_string(n.numero) + " has no parent before it");
        }
        const informacion_arbol* padre = i == 0 ? nullptr : registros[static_cast<std::size_t>(n.padre)].get();
        if (padre && padre->tipo_nodo != "nodo") {
            throw error_arbol("node " + std::to_string(n.numero) + " hangs from a leaf");
        }

        auto reg = std::make_shared<informacion_arbol>();
        resultado_nodo resultado = n.resultado;
        // A node cut off at the limit but with nothing left to resolve is shown as a success.
        if (resultado == resultado_nodo::tope && n.resolvente.empty()) resultado = resultado_nodo::exito;
        reg->numero_nodo = n.numero;
        reg->factor_multiplicativo = n.desplazamiento;
        reg->objetivo = std::move(n.resolvente);
        reg->sustitucion = std::move(n.unificador);
        reg->objetivo_padre = std::move(n.objetivo_padre);
        reg->nivel = n.nivel;
        // clausula and corte hold the arc number only for their own kind of arc, and zero
        // otherwise; a corte outcome below overwrites corte with the node it refers to.
        reg->clausula = n.arco == tipo_arco::clausula ? n.arco_numero : 0;
        reg->corte = n.arco == tipo_arco::corte ? n.arco_numero : 0;
        reg->respuesta_computada = std::move(n.respuesta);
        reg->indice = n.indice;
        switch (resultado) {
            case resultado_nodo::tope:
                reg->tipo_nodo = "tope";
                reg->color = infoCol.tope;
                r.incompleto = true;
                break;
            case resultado_nodo::exito:
                reg->tipo_nodo = "exito";
                reg->color = infoCol.exito;
                break;
            case resultado_nodo::ciclo:
                reg->tipo_nodo = "ciclo";
                reg->color = infoCol.ciclo;
                reg->ciclo = n.referencia;
                reg->ciclica_o_repetida = n.ciclo == tipo_ciclo::ciclica ? "ciclica" : "repetida";
                break;
            case resultado_nodo::corte:
                reg->tipo_nodo = "corte";
                reg->color = infoCol.corte;
                reg->corte = n.referencia;
                break;
            case resultado_nodo::nodo:
                reg->tipo_nodo = "nodo";
                reg->color = infoCol.nodo;
                break;
            case resultado_nodo::fallo:
                reg->tipo_nodo = "fallo";
                reg->color = infoCol.fallo;
                break;
            case resultado_nodo::sin_decidir: throw error_arbol("node " + std::to_string(n.numero) + " has no outcome");
        }
        // Inner nodes do not count toward the depth; only end nodes such as success, failure, cut,
        // cycle or limit do.
        if (resultado != resultado_nodo::nodo) r.maxima_profundidad = std::max(r.maxima_profundidad, n.nivel);
        if (i == 0) {
            reg->arriba_o_abajo = "arriba";
        } else {
            const auto& ref = registros[static_cast<std::size_t>(n.padre)];
            // Children alternate sides relative to their parent: the first (count 0) takes the
            // opposite side, the second (count 1) the same side, and so on. Example: under an
            // arriba parent the children go abajo, arriba, abajo.
            const bool igual_que_padre = hijos_vistos[static_cast<std::size_t>(n.padre)]++ % 2 == 1;
            const bool padre_arriba = ref->arriba_o_abajo == "arriba";
            reg->arriba_o_abajo = (padre_arriba == igual_que_padre) ? "arriba" : "abajo";
            reg->referencia_padre = ref;
        }
        reg->a_texto(textos);
        camino.push_back(static_cast<std::int32_t>(i));
        registros.push_back(reg);
        r.arbol.insertar_ultimo(std::move(reg));
    }
    r.programa.reservar(arbol.programa.size());
    for (auto& linea : arbol.programa) {
        r.programa.insertar_ultimo(
            std::make_shared<informacion_programa>(linea.numero, std::move(linea.cabeza), std::move(linea.cuerpo)));
    }
}

// The written form of the error a build can raise, from inside a catch block.
struct error_capturado {
    std::string texto;
    bool falta_memoria = false;
    bool cancelado = false;
    bool ya_formado = false;  // a message of the loader, already in the table's words
};

error_capturado capturar(const idioma& textos) {
    try {
        // Rethrows the exception being handled, so this works only inside a catch block; the
        // handlers are tried in order and the first that matches wins.
        throw;
    } catch (const error_cancelado&) {
        return {{}, false, true, false};
    } catch (const std::bad_alloc&) {  // error_memoria too
        return {{}, true, false, false};
    } catch (const error_mensaje& e) {
        return {textos.mensaje(e), false, false, true};
    } catch (const std::exception& e) {
        std::string texto = e.what();
        // An exhausted stack, recognised only by this exact text, is treated as lack of memory
        // rather than as a generic error.
        const bool pila = texto == "error(resource_error(stack), local)";
        return {std::move(texto), pila, false, false};
    } catch (...) {
        return {"unknown_error", false, false, false};
    }
}

}  // namespace

double medida_aproximada(const std::string& texto, int tamano_fuente) {
    std::size_t mayor = 0, actual = 0;
    // The loop runs one past the end so that the last line, which has no newline, is also
    // measured. Example: "ab\ncde" at size 10 gives 3 characters times 0.6 times 10, that is 18.
    for (std::size_t i = 0; i <= texto.size(); ++i) {
        if (i == texto.size() || texto[i] == '\n') {
            mayor = std::max(mayor, actual);
            actual = 0;
        } else if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
            ++actual;  // count characters, not the continuation bytes of UTF-8
        }
    }
    return static_cast<double>(mayor) * 0.6 * tamano_fuente;
}

ejecucion::ejecucion(informacion_general& infoG_, informacion_visualizacion& infoV_,
                     informacion_construccion& infoC_, informacion_colores& infoCol_,
                     recorrido<informacion_arbol>& recArbol_, recorrido<informacion_programa>& recProg_,
                     servicios_ejecucion servicios)
    : infoG(infoG_),
      infoV(infoV_),
      infoC(infoC_),
      infoCol(infoCol_),
      recArbol(recArbol_),
      recProg(recProg_),
      m_servicios(std::move(servicios)) {
    if (!m_servicios.construccion) m_servicios.construccion = construccion_por_defecto();
    if (!m_servicios.medida) m_servicios.medida = medida_aproximada;
}

const idioma& ejecucion::textos() const {
    return m_servicios.textos ? *m_servicios.textos : idioma::global();
}

std::optional<std::string> mensaje_del_error_actual(const idioma& t) {
    const auto error = capturar(t);
    // A cancelled build is not reported, and a loader message is shown as it is; all other errors
    // are worded through the language table.
    if (error.cancelado) return std::nullopt;
    if (error.ya_formado) return error.texto;
    if (error.falta_memoria) return std::string(t.texto("error_falta_memoria"));
    return t.formatear("error_creacion_arbol", {error.texto});
}

bool ejecucion::construir() {
    // The guard restores the normal pointer on every way out, a thrown exception included. It is
    // made before the busy pointer is set.
    struct cursor_normal {
        const std::function<void(bool)>& cursor;
        ~cursor_normal() {
            if (cursor) cursor(false);
        }
    } al_salir{m_servicios.cursor};
    if (m_servicios.cursor) m_servicios.cursor(true);

    opciones_construccion opciones;
    opciones.profundidad = infoC.nivel;
    opciones.reglas = reglas_de(infoC);
    opciones.presupuesto_memoria = m_servicios.presupuesto_memoria;
    opciones.progreso = m_servicios.progreso;

    resultado_construccion r;
    try {
        arbol_visual arbol = m_servicios.construccion(infoG.objetivo, infoG.programa, opciones);
        if (arbol.nodos.empty()) return false;
        aplanar(arbol, infoCol, textos(), r);
    } catch (...) {
        const auto mensaje = mensaje_del_error_actual(textos());
        if (!mensaje) return false;
        if (m_servicios.informe) {
            m_servicios.informe(*mensaje);
        } else {
            informar_en_stderr(*mensaje);
        }
        return false;
    }
    // Reached only when flattening succeeded, so a failed build never leaves the shared records
    // half filled.
    recArbol = std::move(r.arbol);
    recProg = std::move(r.programa);
    infoG.maxima_profundidad = r.maxima_profundidad;
    infoG.estado = r.incompleto ? "incompleto" : "completo";
    infoG.numero_nodos = static_cast<int>(recArbol.longitud());
    parametrizar();
    return true;
}

void ejecucion::parametrizar() {
    // Both extents are reset here because coordenadas only lowers the first and maximo_ancho only
    // raises the second. Without the reset, values from a previous build would remain.
    infoG.maxima_longitud_rama_izquierda = 0.0;
    infoG.maximo_ancho_programa = 0.0;
    // Each node's position reads its parent's, so parents must be placed first; the records were
    // inserted in pre-order.
    recArbol.aplicar([this](informacion_arbol& r) { coordenadas(r); });
    recProg.aplicar([this](informacion_programa& r) { maximo_ancho(r); });
    // Example: a leftmost extent of -92, a widest line of 180 and a horizontal shift of 2 give 92
    // + 180 + 20 = 292.
    infoG.desplazamiento = std::abs(infoG.maxima_longitud_rama_izquierda) + infoG.maximo_ancho_programa +
                           10.0 * infoV.desplazamiento_horizontal;
}

void ejecucion::coordenadas(informacion_arbol& r) {
    double x = 0.0, y = 0.0;
    if (const auto& p = r.referencia_padre) {
        // The child moves sideways by its own factor scaled by the horizontal setting, and down by
        // a fixed step. Example: a parent at x 0 with factor -2 and factor_horizontal 3 gives x
        // -42.
        x = p->coordenada_x + r.factor_multiplicativo * infoV.factor_horizontal * 7.0;
        y = p->coordenada_y + 5.0 * infoV.salto_vertical;
    } else {
        y = 5.0 * infoV.desplazamiento_vertical;
    }
    r.coordenada_x = x;
    r.coordenada_y = y;
    // The extent is measured 50 to the left of the node; the root, at x 0, already makes it at
    // most -50.
    const double c = x - 50.0;
    if (c <= infoG.maxima_longitud_rama_izquierda) infoG.maxima_longitud_rama_izquierda = c;
}

void ejecucion::maximo_ancho(informacion_programa& r) {
    r.fuente = infoV.fuente;
    const double ancho = m_servicios.medida(r.texto, infoV.fuente);
    if (ancho > infoG.maximo_ancho_programa) infoG.maximo_ancho_programa = ancho;
}

}  // namespace quilvar
