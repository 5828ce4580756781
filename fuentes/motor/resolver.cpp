#include "motor/resolver.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "logica/umg.h"
#include "motor/ciclos.h"
#include "motor/cortes.h"
#include "motor/indice_clausulas.h"
#include "motor/primitivas.h"
#include "motor/reglas.h"
#include "motor/respuestas.h"
#include "motor/sustitucion.h"

namespace quilvar {

namespace {

// Nodes between two calls of the progress function.
constexpr std::size_t cada_progreso = 4096;

bool es_corte(termino l) { return l.es_atomo(atomos::corte()); }

// The literals of a child before its unifier is applied, each with the marker it carries when
// it is the atom `!` (null otherwise, or when bound to none).
struct literales_hijo {
    std::vector<termino> terminos;
    std::vector<marca_corte*> marcas;
    void anadir(termino t, marca_corte* m) {
        terminos.push_back(t);
        marcas.push_back(m);
    }
};

class constructor {
public:
    constructor(const programa& p, const opciones_construccion& o, almacen& memoria)
        : m_programa(p), m_opciones(o), m_indice(p), m_tabla(memoria) {}

    nodo_sld* construir(const objetivo& meta) {
        nodo_sld* raiz = almacen::actual().crear<nodo_sld>();
        raiz->resolvente = copiar_en_almacen(meta.resolvente);
        raiz->objetivo_padre = termino::de_atomo("x");
        raiz->nombres = copiar_en_almacen(meta.nombres);
        raiz->respuesta = copiar_en_almacen(crear_registro_RC(meta.nombres));
        // The goal's cuts cut the goal itself: their marker belongs to the root, apart from the
        // one the root's own expansion may get.
        const auto cortes = std::count_if(meta.resolvente.begin(), meta.resolvente.end(), es_corte);
        if (cortes > 0) {
            marca_corte* m = nueva_marca(1);
            raiz->cortes = anadir_marca(nullptr, m);
            const std::vector<marca_corte*> marcas(static_cast<std::size_t>(cortes), m);
            raiz->cortes_resolvente = copiar_en_almacen(marcas);
        }

        // Depth-first pre-order with an explicit path: the path holds exactly the ancestors of
        // the node being decided, which the cycle test needs.
        auto clave = decidir(*raiz, 1);
        if (raiz->resultado == resultado_nodo::nodo) m_camino.push_back({raiz, 0, clave});
        while (!m_camino.empty()) {
            marco& f = m_camino.back();
            if (f.siguiente == f.nodo->hijos.size()) {
                m_camino.pop_back();
                continue;
            }
            nodo_sld* hijo = f.nodo->hijos[f.siguiente++];
            clave = decidir(*hijo, static_cast<int>(m_camino.size()) + 1);
            if (hijo->resultado == resultado_nodo::nodo) m_camino.push_back({hijo, 0, clave});
        }
        return raiz;
    }

    [[nodiscard]] std::size_t numero_nodos() const { return m_contador; }

private:
    struct marco {
        nodo_sld* nodo;
        std::size_t siguiente;
        std::optional<std::uint64_t> clave;
    };

    static void hoja(nodo_sld& n, resultado_nodo r, int referencia = 0) {
        n.indice = 1;
        n.resultado = r;
        n.referencia = referencia;
    }

    // The tests in their order, then the expansion. Returns the node's cycle key, if computed.
    std::optional<std::uint64_t> decidir(nodo_sld& n, int profundidad) {
        n.numero = static_cast<int>(++m_contador);
        if (m_contador % cada_progreso == 0 && m_opciones.progreso &&
            !m_opciones.progreso(m_contador)) {
            throw error_cancelado();
        }
        std::optional<std::uint64_t> clave;
        bool con_clave = false;
        if (profundidad > m_opciones.profundidad) {
            hoja(n, resultado_nodo::tope);
        } else if (const marca_corte* m = marca_activada(n.cortes)) {
            hoja(n, resultado_nodo::corte, m->propietario);
        } else if (n.resolvente.empty()) {
            hoja(n, resultado_nodo::exito);
        } else {
            clave = clave_ciclo(n);
            con_clave = true;
            if (!(clave && prueba_ciclo(n, *clave))) expandir(n, profundidad);
        }
        if (m_opciones.reglas.ciclos) {
            // Leaves count as earlier nodes too: a later node may repeat a pruned one.
            if (!con_clave) clave = clave_ciclo(n);
            if (clave) m_tabla.registrar(*clave, &n);
        }
        return clave;
    }

    bool en_camino(const nodo_sld& k) const {
        const auto it = std::lower_bound(
            m_camino.begin(), m_camino.end(), k.numero,
            [](const marco& f, int numero) { return f.nodo->numero < numero; });
        return it != m_camino.end() && it->nodo == &k;
    }

    bool prueba_ciclo(nodo_sld& n, std::uint64_t clave) {
        if (m_opciones.reglas.ciclos) {
            const nodo_sld* k =
                m_tabla.buscar(clave, [&](const nodo_sld& otro) { return repite(n, otro); });
            if (k == nullptr) return false;
            hoja(n, resultado_nodo::ciclo, k->numero);
            n.ciclo = en_camino(*k) ? tipo_ciclo::ciclica : tipo_ciclo::repetida;
            return true;
        }
        // With the switch off only an ancestor decides, and the path holds them all.
        for (const marco& f : m_camino) {
            if (f.clave == clave && repite(n, *f.nodo)) {
                hoja(n, resultado_nodo::ciclo, f.nodo->numero);
                n.ciclo = tipo_ciclo::ciclica;
                return true;
            }
        }
        return false;
    }

    // The marker of each literal of the node's resolvent (null where it is no bound cut).
    static std::vector<marca_corte*> marcas_por_literal(const nodo_sld& n) {
        std::vector<marca_corte*> marcas(n.resolvente.size(), nullptr);
        std::size_t k = 0;
        for (std::size_t i = 0; i < n.resolvente.size(); ++i) {
            if (es_corte(n.resolvente[i])) {
                if (k < n.cortes_resolvente.size()) marcas[i] = n.cortes_resolvente[k];
                ++k;
            }
        }
        return marcas;
    }

    // A child record in the store. `literales` are taken before θ is applied.
    static nodo_sld* nuevo_hijo(const literales_hijo& literales,
                         const sustitucion& theta, termino objetivo_padre, int nivel,
                         tipo_arco arco, int arco_numero, std::span<const ligadura> respuesta,
                         std::span<const entrada_nombre> nombres, const celda_corte* cortes,
                         const std::vector<termino>& resolvente) {
        nodo_sld* h = almacen::actual().crear<nodo_sld>();
        h->resolvente = copiar_en_almacen(resolvente);
        h->unificador = copiar_en_almacen(theta);
        h->objetivo_padre = objetivo_padre;
        h->nivel = nivel;
        h->arco = arco;
        h->arco_numero = arco_numero;
        h->nombres = nombres;
        h->respuesta = respuesta;
        h->cortes = cortes;
        if (std::any_of(resolvente.begin(), resolvente.end(), es_corte)) {
            std::vector<marca_corte*> marcas;
            for (std::size_t i = 0; i < resolvente.size(); ++i) {
                // A `!` that a binding made out of a variable literal is bound to no marker.
                if (es_corte(resolvente[i])) {
                    marcas.push_back(es_corte(literales.terminos[i]) ? literales.marcas[i] : nullptr);
                }
            }
            h->cortes_resolvente = copiar_en_almacen(marcas);
        }
        return h;
    }

    static std::vector<termino> sustituir_resolvente(const sustitucion& theta,
                                                     const std::vector<termino>& literales) {
        std::vector<termino> r;
        r.reserve(literales.size());
        for (const termino l : literales) r.push_back(sustituir_termino(theta, l));
        return r;
    }

    void expandir(nodo_sld& n, int profundidad) {
        const std::size_t indice = elegir_literal(m_opciones.reglas.seleccion, n.resolvente.size());
        n.indice = static_cast<int>(indice);
        const termino literal = n.resolvente[indice - 1];
        const std::vector<marca_corte*> marcas = marcas_por_literal(n);
        // The rest R with each literal's marker, the selected literal taken out.
        literales_hijo resto;  // changed only by a cut, which rebinds its clause's later cuts
        for (std::size_t i = 0; i < n.resolvente.size(); ++i) {
            if (i != indice - 1) resto.anadir(n.resolvente[i], marcas[i]);
        }

        std::vector<nodo_sld*> hijos;
        const clase_literal clase = clasificar_literal(literal);
        switch (clase) {
            case clase_literal::programa:
                expandir_con_clausulas(n, profundidad, indice, literal, resto, hijos);
                break;
            case clase_literal::corte: {
                marca_corte* m = marcas[indice - 1];
                int propietario = 0;
                const celda_corte* cortes = n.cortes;
                if (m != nullptr) {
                    m->activado = true;
                    propietario = m->propietario;
                    cortes = primeros_cortes(n.cortes, m);
                    // A later cut of the same clause must still remove the alternatives made
                    // after this one (p :- q, !, r, !.): it gets a fresh marker of the same
                    // owner, held from here down.
                    const bool otro = cortes != n.cortes &&
                                      std::find(resto.marcas.begin(), resto.marcas.end(), m) !=
                                          resto.marcas.end();
                    if (otro) {
                        marca_corte* nueva = nueva_marca(propietario);
                        cortes = anadir_marca(cortes, nueva);
                        std::replace(resto.marcas.begin(), resto.marcas.end(), m, nueva);
                    }
                }
                hijos.push_back(nuevo_hijo(resto, {}, literal, profundidad, tipo_arco::corte,
                                           propietario, n.respuesta, n.nombres, cortes,
                                           resto.terminos));
                break;
            }
            case clase_literal::llamada: {
                // call/1 is opaque to cut: a `!` it brings to the front is bound to nothing.
                literales_hijo llamada;
                llamada.anadir(literal.argumento(0), nullptr);
                for (std::size_t i = 0; i < resto.terminos.size(); ++i) {
                    llamada.anadir(resto.terminos[i], resto.marcas[i]);
                }
                hijos.push_back(nuevo_hijo(llamada, {}, literal, profundidad,
                                           tipo_arco::primitiva, 0, n.respuesta, n.nombres,
                                           n.cortes, llamada.terminos));
                break;
            }
            default: {
                const std::optional<sustitucion> theta = paso_primitivo(clase, literal);
                if (!theta) break;
                const std::span<const ligadura> respuesta =
                    theta->empty() ? n.respuesta
                                   : copiar_en_almacen(calcular_RC(n.respuesta, *theta));
                hijos.push_back(nuevo_hijo(resto, *theta, literal, profundidad,
                                           tipo_arco::primitiva, 0, respuesta, n.nombres,
                                           n.cortes, sustituir_resolvente(*theta, resto.terminos)));
                break;
            }
        }
        n.hijos = copiar_en_almacen(hijos);
        n.resultado = hijos.empty() ? resultado_nodo::fallo : resultado_nodo::nodo;
    }

    struct candidato {
        hbv copia;
        sustitucion theta;
    };

    void expandir_con_clausulas(nodo_sld& n, int profundidad, std::size_t indice,
                                termino literal, const literales_hijo& resto,
                                std::vector<nodo_sld*>& hijos) {
        std::vector<candidato> candidatos;
        for (const std::uint32_t i : m_indice.candidatas(literal)) {
            const hbv& c = m_programa[i];
            if (!primer_argumento_compatible(c.cabeza, literal)) continue;
            hbv copia = renombrar(i, c, profundidad);
            auto theta = umg(copia.cabeza, literal);
            if (theta) candidatos.push_back({std::move(copia), std::move(*theta)});
        }
        candidatos = ordenar_candidatos(m_opciones.reglas.busqueda, std::move(candidatos));

        const celda_corte* cortes_hijos = n.cortes;
        marca_corte* marca = nullptr;
        if (std::any_of(candidatos.begin(), candidatos.end(),
                        [](const candidato& c) { return c.copia.corte; })) {
            marca = nueva_marca(n.numero);
            cortes_hijos = anadir_marca(n.cortes, marca);
        }

        const std::size_t antes = indice - 1;  // literals of R before the selected one
        for (const candidato& c : candidatos) {
            literales_hijo literales;
            literales.terminos.reserve(resto.terminos.size() + c.copia.cuerpo.size());
            for (std::size_t i = 0; i < antes; ++i) {
                literales.anadir(resto.terminos[i], resto.marcas[i]);
            }
            for (const termino b : c.copia.cuerpo) literales.anadir(b, es_corte(b) ? marca : nullptr);
            for (std::size_t i = antes; i < resto.terminos.size(); ++i) {
                literales.anadir(resto.terminos[i], resto.marcas[i]);
            }
            const std::vector<termino> resolvente = sustituir_resolvente(c.theta, literales.terminos);
            const auto respuesta = copiar_en_almacen(calcular_RC(n.respuesta, c.theta));
            const auto nombres = copiar_en_almacen(
                limpiar_nv(n.nombres, c.copia.nombres, resolvente, c.theta, literal, respuesta));
            hijos.push_back(nuevo_hijo(literales, c.theta, literal, profundidad,
                                       tipo_arco::clausula, c.copia.numero, respuesta, nombres,
                                       cortes_hijos, resolvente));
        }
    }

    // renombrar_clausula's copy, with the suffixed names made once per clause and depth and
    // no allocation per rebuilt compound.
    hbv renombrar(std::uint32_t i, const hbv& c, int sufijo) {
        auto [it, nuevo] = m_nombres_sufijo.try_emplace((std::uint64_t{i} << 32) |
                                                         static_cast<std::uint32_t>(sufijo));
        if (nuevo) {
            for (const auto& e : c.nombres) it->second.push_back(nombre_con_sufijo(e.nombre, sufijo));
        }
        m_renombre.clear();
        hbv copia{c.numero, {}, {}, {}, c.corte};
        copia.nombres.reserve(c.nombres.size());
        for (std::size_t k = 0; k < c.nombres.size(); ++k) {
            const termino nueva = termino::variable_nueva();
            m_renombre.push_back({c.nombres[k].variable, nueva});
            copia.nombres.push_back({it->second[k], nueva});
        }
        copia.cabeza = sustituir_termino(m_renombre, c.cabeza);
        copia.cuerpo.reserve(c.cuerpo.size());
        for (const termino b : c.cuerpo) copia.cuerpo.push_back(sustituir_termino(m_renombre, b));
        return copia;
    }

    std::unordered_map<std::uint64_t, std::vector<atomo>> m_nombres_sufijo;
    sustitucion m_renombre;
    const programa& m_programa;
    const opciones_construccion& m_opciones;
    indice_clausulas m_indice;
    tabla_ciclos m_tabla;
    std::vector<marco> m_camino;
    std::size_t m_contador = 0;
};

arbol_sld construir_en(std::unique_ptr<almacen> memoria, const objetivo& meta, programa clausulas,
                       const opciones_construccion& opciones) {
    arbol_sld arbol;
    arbol.memoria = std::move(memoria);
    ambito_almacen ambito(*arbol.memoria);
    {
        constructor c(clausulas, opciones, *arbol.memoria);
        arbol.raiz = c.construir(meta);
        arbol.numero_nodos = c.numero_nodos();
    }
    arbol.clausulas = std::move(clausulas);
    arbol.nombres_objetivo = meta.nombres;
    return arbol;
}

std::unique_ptr<almacen> almacen_para(const opciones_construccion& opciones) {
    return std::make_unique<almacen>(opciones.presupuesto_memoria != 0
                                         ? opciones.presupuesto_memoria
                                         : presupuesto_memoria_por_defecto());
}

}  // namespace

arbol_sld resolver(const std::string& fichero_objetivo, const std::string& fichero_programa,
                   const opciones_construccion& opciones) {
    auto memoria = almacen_para(opciones);
    objetivo meta;
    programa clausulas;
    {
        // The terms read live in the tree's own store.
        ambito_almacen ambito(*memoria);
        meta = leer_objetivo(fichero_objetivo);
        clausulas = leer_programa(fichero_programa);
    }
    return construir_en(std::move(memoria), meta, std::move(clausulas), opciones);
}

arbol_sld construir_arbol(const objetivo& meta, const programa& clausulas,
                          const opciones_construccion& opciones) {
    return construir_en(almacen_para(opciones), meta, clausulas, opciones);
}

}  // namespace quilvar
