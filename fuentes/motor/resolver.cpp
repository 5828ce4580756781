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
// it is the atom `!` (null otherwise, or when bound to none). The buffers are reused from one
// child to the next: a big tree makes millions of children.
struct literales_hijo {
    std::vector<termino> terminos;
    std::vector<marca_corte*> marcas;
    void limpiar() {
        terminos.clear();
        marcas.clear();
    }
    void anadir(termino t, marca_corte* m) {
        terminos.push_back(t);
        marcas.push_back(m);
    }
};

class constructor {
public:
    constructor(const programa& p, const opciones_construccion& o, almacen& memoria)
        : m_programa(p), m_opciones(o), m_indice(p), m_tabla(memoria),
          m_niveles(static_cast<std::size_t>(std::max(o.profundidad, 0)) + 3) {}

    nodo_sld* construir(const objetivo& meta) {
        nodo_sld* raiz = almacen::actual().crear<nodo_sld>();
        raiz->resolvente = copiar_en_almacen(meta.resolvente);
        raiz->objetivo_padre = termino::de_atomo("x");
        raiz->nombres = copiar_en_almacen(meta.nombres);
        m_raiz = raiz;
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

    // What the path keeps of the node it holds at one depth.
    struct nivel_camino {
        resumen_respuesta resumen;
    };

    static void hoja(nodo_sld& n, resultado_nodo r, int referencia = 0) {
        n.indice = 1;
        n.resultado = r;
        n.referencia = referencia;
    }

    void resumir(const nodo_sld& n, int profundidad) {
        auto& nivel = m_niveles[static_cast<std::size_t>(profundidad)];
        if (profundidad == 1) {
            nivel.resumen.desde_raiz(n.nombres);
        } else {
            nivel.resumen.actualizar(m_niveles[static_cast<std::size_t>(profundidad) - 1].resumen,
                                     n.unificador, m_opciones.reglas.ciclos);
        }
    }

    std::uint64_t clave_de(const nodo_sld& n, int profundidad) const {
        const auto& resumen = m_niveles[static_cast<std::size_t>(profundidad)].resumen;
        const std::uint64_t r = clave_resolvente(n.resolvente);
        return m_opciones.reglas.ciclos ? clave_ciclo(r, resumen) : clave_en_rama(r, resumen);
    }

    // The tests in their order, then the expansion. Returns the node's cycle key, if computed.
    std::optional<std::uint64_t> decidir(nodo_sld& n, int profundidad) {
        n.numero = static_cast<int>(++m_contador);
        if (m_contador % cada_progreso == 0 && m_opciones.progreso &&
            !m_opciones.progreso(m_contador)) {
            throw error_cancelado();
        }
        const bool ciclos = m_opciones.reglas.ciclos;
        std::optional<std::uint64_t> clave;
        if (profundidad > m_opciones.profundidad) {
            hoja(n, resultado_nodo::tope);
        } else if (const marca_corte* m = marca_activada(n.cortes)) {
            hoja(n, resultado_nodo::corte, m->propietario);
        } else if (n.resolvente.empty()) {
            hoja(n, resultado_nodo::exito);
        } else {
            resumir(n, profundidad);
            if (admite_prueba_ciclo(n.resolvente)) clave = clave_de(n, profundidad);
            if (!(clave && prueba_ciclo(n, *clave))) expandir(n, profundidad);
            return clave;
        }
        // Leaves count as earlier nodes too: a later node may repeat a pruned one.
        if (ciclos && admite_prueba_ciclo(n.resolvente)) {
            resumir(n, profundidad);
            clave = clave_de(n, profundidad);
            m_tabla.registrar(*clave, &n);
        }
        return clave;
    }

    bool en_camino(const nodo_sld& k) const {
        const auto it = std::lower_bound(
            m_camino.begin(), m_camino.end(), k.numero,
            [](const marco& f, int numero) { return f.nodo->numero < numero; });
        return it != m_camino.end() && it->nodo == &k;
    }

    // The full test against an earlier node of the same key (rare but for true repeats): both
    // answers are made for it in a scratch store, dropped after.
    bool repite_a(const nodo_sld& n, const nodo_sld& k) {
        const almacen::posicion antes = m_borrador.marca();
        bool r = false;
        {
            ambito_almacen ambito(m_borrador);
            r = repite(n.resolvente, respuesta_de(n), k.resolvente, respuesta_de(k));
        }
        m_borrador.volver_a(antes);
        return r;
    }

    bool prueba_ciclo(nodo_sld& n, std::uint64_t clave) {
        if (m_opciones.reglas.ciclos) {
            // The node is registered too: a later node may repeat it, whatever it turns out.
            const nodo_sld* k = m_tabla.buscar_y_registrar(
                clave, &n, [&](const nodo_sld& otro) { return repite_a(n, otro); });
            if (k == nullptr) return false;
            hoja(n, resultado_nodo::ciclo, k->numero);
            n.ciclo = en_camino(*k) ? tipo_ciclo::ciclica : tipo_ciclo::repetida;
            return true;
        }
        // With the switch off only an ancestor decides, and the path holds them all.
        for (const marco& f : m_camino) {
            if (f.clave == clave && repite_a(n, *f.nodo)) {
                hoja(n, resultado_nodo::ciclo, f.nodo->numero);
                n.ciclo = tipo_ciclo::ciclica;
                return true;
            }
        }
        return false;
    }

    // A child record in the store. `literales` are taken before θ is applied.
    nodo_sld* nuevo_hijo(const nodo_sld& padre, const literales_hijo& literales,
                         std::span<const ligadura> theta, termino objetivo_padre, int nivel,
                         tipo_arco arco, int arco_numero, std::span<const entrada_nombre> nombres,
                         const celda_corte* cortes, std::span<const termino> resolvente) {
        nodo_sld* h = almacen::actual().crear<nodo_sld>();
        h->resolvente = copiar_en_almacen(resolvente);
        h->unificador = copiar_en_almacen(theta);
        h->objetivo_padre = objetivo_padre;
        h->nivel = nivel;
        h->arco = arco;
        h->arco_numero = arco_numero;
        h->nombres = nombres;
        h->padre = &padre;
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

    std::span<const termino> sustituir_resolvente(std::span<const ligadura> theta,
                                                  const std::vector<termino>& literales) {
        if (theta.empty()) return literales;
        m_sustituido.clear();
        for (const termino l : literales) m_sustituido.push_back(sustituir_termino(theta, l));
        return m_sustituido;
    }

    void expandir(nodo_sld& n, int profundidad) {
        const std::size_t indice = elegir_literal(m_opciones.reglas.seleccion, n.resolvente.size());
        n.indice = static_cast<int>(indice);
        const termino literal = n.resolvente[indice - 1];
        // The rest R with each literal's marker, the selected literal taken out.
        m_resto.limpiar();  // changed only by a cut, which rebinds its clause's later cuts
        marca_corte* marca_elegida = nullptr;
        {
            std::size_t k = 0;
            for (std::size_t i = 0; i < n.resolvente.size(); ++i) {
                marca_corte* m = nullptr;
                if (!n.cortes_resolvente.empty() && es_corte(n.resolvente[i])) {
                    if (k < n.cortes_resolvente.size()) m = n.cortes_resolvente[k];
                    ++k;
                }
                if (i != indice - 1) {
                    m_resto.anadir(n.resolvente[i], m);
                } else {
                    marca_elegida = m;
                }
            }
        }

        m_hijos.clear();
        const clase_literal clase = clasificar_literal(literal);
        switch (clase) {
            case clase_literal::programa:
                expandir_con_clausulas(n, profundidad, indice, literal);
                break;
            case clase_literal::corte: {
                marca_corte* m = marca_elegida;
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
                                      std::find(m_resto.marcas.begin(), m_resto.marcas.end(), m) !=
                                          m_resto.marcas.end();
                    if (otro) {
                        marca_corte* nueva = nueva_marca(propietario);
                        cortes = anadir_marca(cortes, nueva);
                        std::replace(m_resto.marcas.begin(), m_resto.marcas.end(), m, nueva);
                    }
                }
                m_hijos.push_back(nuevo_hijo(n, m_resto, {}, literal, profundidad, tipo_arco::corte,
                                             propietario, n.nombres, cortes, m_resto.terminos));
                break;
            }
            case clase_literal::llamada: {
                // call/1 is opaque to cut: a `!` it brings to the front is bound to nothing.
                m_literales.limpiar();
                m_literales.anadir(literal.argumento(0), nullptr);
                for (std::size_t i = 0; i < m_resto.terminos.size(); ++i) {
                    m_literales.anadir(m_resto.terminos[i], m_resto.marcas[i]);
                }
                m_hijos.push_back(nuevo_hijo(n, m_literales, {}, literal, profundidad,
                                             tipo_arco::primitiva, 0, n.nombres, n.cortes,
                                             m_literales.terminos));
                break;
            }
            default: {
                const std::optional<sustitucion> theta = paso_primitivo(clase, literal);
                if (!theta) break;
                m_hijos.push_back(nuevo_hijo(n, m_resto, *theta, literal, profundidad,
                                             tipo_arco::primitiva, 0, n.nombres, n.cortes,
                                             sustituir_resolvente(*theta, m_resto.terminos)));
                break;
            }
        }
        n.hijos = copiar_en_almacen(m_hijos);
        n.resultado = m_hijos.empty() ? resultado_nodo::fallo : resultado_nodo::nodo;
    }

    // A clause that matched: its renamed body, names and θ, as ranges of the flat buffers.
    struct tramo {
        std::uint32_t inicio, longitud;
        template <typename T>
        [[nodiscard]] std::span<const T> en(const std::vector<T>& v) const {
            return {v.data() + inicio, longitud};
        }
    };
    struct candidato {
        std::uint32_t clausula;
        tramo cuerpo, nombres, theta;  // in m_cuerpos, m_nombres_copia, m_ligaduras
    };
    template <typename T>
    static tramo tramo_desde(const std::vector<T>& v, std::size_t inicio) {
        return {static_cast<std::uint32_t>(inicio), static_cast<std::uint32_t>(v.size() - inicio)};
    }

    void expandir_con_clausulas(nodo_sld& n, int profundidad, std::size_t indice, termino literal) {
        m_candidatos.clear();
        m_cuerpos.clear();
        m_nombres_copia.clear();
        m_ligaduras.clear();
        for (const std::uint32_t i : m_indice.candidatas(literal)) {
            const hbv& c = m_programa[i];
            if (!primer_argumento_compatible(c.cabeza, literal)) continue;
            // renombrar_clausula's copy, with the suffixed names made once per clause and depth.
            const std::vector<atomo>& sufijados = nombres_sufijo(i, c, profundidad);
            m_renombre.clear();
            for (const auto& e : c.nombres) m_renombre.push_back({e.variable, termino::variable_nueva()});
            const termino cabeza = sustituir_termino(m_renombre, c.cabeza);
            if (!umg_en(cabeza, literal, m_theta)) continue;
            candidato nuevo{i, {}, {}, {}};
            std::size_t desde = m_cuerpos.size();
            for (const termino b : c.cuerpo) m_cuerpos.push_back(sustituir_termino(m_renombre, b));
            nuevo.cuerpo = tramo_desde(m_cuerpos, desde);
            desde = m_nombres_copia.size();
            for (std::size_t k = 0; k < c.nombres.size(); ++k) {
                m_nombres_copia.push_back({sufijados[k], m_renombre[k].valor});
            }
            nuevo.nombres = tramo_desde(m_nombres_copia, desde);
            desde = m_ligaduras.size();
            m_ligaduras.insert(m_ligaduras.end(), m_theta.begin(), m_theta.end());
            nuevo.theta = tramo_desde(m_ligaduras, desde);
            m_candidatos.push_back(nuevo);
        }
        switch (m_opciones.reglas.busqueda) {
            case regla_busqueda::arriba: break;
            case regla_busqueda::abajo: std::reverse(m_candidatos.begin(), m_candidatos.end()); break;
            case regla_busqueda::indeterminada: m_candidatos = barajar(std::move(m_candidatos)); break;
        }

        const celda_corte* cortes_hijos = n.cortes;
        marca_corte* marca = nullptr;
        if (std::any_of(m_candidatos.begin(), m_candidatos.end(),
                        [&](const candidato& c) { return m_programa[c.clausula].corte; })) {
            marca = nueva_marca(n.numero);
            cortes_hijos = anadir_marca(n.cortes, marca);
        }

        const auto& resumen = m_niveles[static_cast<std::size_t>(profundidad)].resumen;
        const std::size_t antes = indice - 1;  // literals of R before the selected one
        for (const candidato& c : m_candidatos) {
            const auto cuerpo = c.cuerpo.en(m_cuerpos);
            const auto nombres_clausula = c.nombres.en(m_nombres_copia);
            const auto theta = c.theta.en(m_ligaduras);

            m_literales.limpiar();
            for (std::size_t i = 0; i < antes; ++i) m_literales.anadir(m_resto.terminos[i], m_resto.marcas[i]);
            for (const termino b : cuerpo) m_literales.anadir(b, es_corte(b) ? marca : nullptr);
            for (std::size_t i = antes; i < m_resto.terminos.size(); ++i) {
                m_literales.anadir(m_resto.terminos[i], m_resto.marcas[i]);
            }
            const std::span<const termino> resolvente = sustituir_resolvente(theta, m_literales.terminos);
            m_resumen_hijo.actualizar(resumen, theta, false);  // only its variables are read
            limpiar_nv(n.nombres, nombres_clausula, resolvente, theta, literal, m_raiz->nombres,
                       m_resumen_hijo, m_nombres_hijo);
            m_hijos.push_back(nuevo_hijo(n, m_literales, theta, literal, profundidad,
                                         tipo_arco::clausula, m_programa[c.clausula].numero,
                                         copiar_en_almacen(m_nombres_hijo), cortes_hijos,
                                         resolvente));
        }
    }

    const std::vector<atomo>& nombres_sufijo(std::uint32_t i, const hbv& c, int sufijo) {
        auto [it, nuevo] = m_nombres_sufijo.try_emplace((std::uint64_t{i} << 32) |
                                                         static_cast<std::uint32_t>(sufijo));
        if (nuevo) {
            for (const auto& e : c.nombres) it->second.push_back(nombre_con_sufijo(e.nombre, sufijo));
        }
        return it->second;
    }

    std::unordered_map<std::uint64_t, std::vector<atomo>> m_nombres_sufijo;
    const programa& m_programa;
    const opciones_construccion& m_opciones;
    indice_clausulas m_indice;
    tabla_ciclos m_tabla;
    std::vector<marco> m_camino;
    std::size_t m_contador = 0;
    const nodo_sld* m_raiz = nullptr;
    almacen m_borrador;
    std::vector<nivel_camino> m_niveles;  // by depth, 1 the root's, up to a leaf below the bound
    // Scratch of one expansion, kept to save their allocations.
    sustitucion m_renombre, m_theta, m_ligaduras;
    std::vector<candidato> m_candidatos;
    std::vector<termino> m_cuerpos, m_sustituido;
    std::vector<entrada_nombre> m_nombres_copia, m_nombres_hijo;
    std::vector<nodo_sld*> m_hijos;
    literales_hijo m_resto, m_literales;
    resumen_respuesta m_resumen_hijo;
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
