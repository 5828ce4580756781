#include "disposicion/drawingtree.h"

#include <algorithm>
#include <cassert>

namespace quilvar {

namespace {

using par = std::pair<double, double>;

// An extent kept deepest level first, so that a parent puts its own level at the back, with a
// lazy shift: a stored pair plus `base` is the true pair. Moving an extent is one addition.
struct contorno {
    std::vector<par> niveles;
    double base = 0.0;

    [[nodiscard]] std::size_t altura() const { return niveles.size(); }
    [[nodiscard]] double izquierda(std::size_t nivel) const {
        return niveles[niveles.size() - 1 - nivel].first + base;
    }
    [[nodiscard]] double derecha(std::size_t nivel) const {
        return niveles[niveles.size() - 1 - nivel].second + base;
    }
    void fijar_izquierda(std::size_t nivel, double valor) {
        niveles[niveles.size() - 1 - nivel].first = valor - base;
    }
    void fijar_derecha(std::size_t nivel, double valor) {
        niveles[niveles.size() - 1 - nivel].second = valor - base;
    }
};

// Lays out the children of one node, given their extents, and leaves the node's extent in the
// place of the tallest child's. Every loop stops at the depth that some other child (or the
// accumulated row) still needs, so the tallest child's extent is never walked to its bottom:
// the cost is the sum of the heights of the other children, and a long narrow tree stays
// linear.
class colocador {
public:
    // `hijos` holds the extents of the children, left to right; their positions go to `pos`.
    void colocar(std::span<contorno> hijos, std::vector<double>& pos) {
        const std::size_t k = hijos.size();
        pos.assign(k, 0.0);
        if (k == 1) return;
        m_alturas.resize(k);
        for (std::size_t i = 0; i < k; ++i) m_alturas[i] = hijos[i].altura();

        // From the left: x_i = fit(accumulated, e_i); only the accumulated right side matters.
        m_despues.assign(k, 0);
        for (std::size_t i = k - 1; i-- > 0;) m_despues[i] = std::max(m_despues[i + 1], m_alturas[i + 1]);
        m_x.assign(k, 0.0);
        m_borde.clear();
        for (std::size_t i = 0; i < k; ++i) {
            const contorno& e = hijos[i];
            double x = 0.0;
            for (std::size_t l = 0, m = std::min(m_borde.size(), m_alturas[i]); l < m; ++l) {
                x = std::max(x, m_borde[l] - e.izquierda(l) + 1.0);
            }
            m_x[i] = x;
            for (std::size_t l = 0, m = std::min(m_alturas[i], m_despues[i]); l < m; ++l) {
                const double v = e.derecha(l) + x;
                if (l < m_borde.size()) m_borde[l] = v; else m_borde.push_back(v);
            }
        }
        // From the right, the mirror image: y_i = -fit(e_i, accumulated).
        m_antes.assign(k, 0);
        for (std::size_t i = 1; i < k; ++i) m_antes[i] = std::max(m_antes[i - 1], m_alturas[i - 1]);
        m_borde.clear();
        for (std::size_t i = k; i-- > 0;) {
            const contorno& e = hijos[i];
            double y = 0.0;
            for (std::size_t l = 0, m = std::min(m_borde.size(), m_alturas[i]); l < m; ++l) {
                y = std::max(y, e.derecha(l) - m_borde[l] + 1.0);
            }
            y = -y;
            pos[i] = (m_x[i] + y) / 2.0;
            for (std::size_t l = 0, m = std::min(m_alturas[i], m_antes[i]); l < m; ++l) {
                const double v = e.izquierda(l) + y;
                if (l < m_borde.size()) m_borde[l] = v; else m_borde.push_back(v);
            }
        }
    }

private:
    std::vector<std::size_t> m_alturas, m_despues, m_antes;
    std::vector<double> m_x, m_borde;
};

}  // namespace

std::vector<double> design(const nodo_sld& raiz, std::size_t numero_nodos) {
    std::vector<double> desplazamientos(std::max<std::size_t>(numero_nodos, 1), 0.0);
    // Post-order without recursion: a tree may be a million levels deep.
    struct marco {
        const nodo_sld* nodo;
        std::size_t siguiente;
    };
    std::vector<marco> pila{{&raiz, 0}};
    std::vector<contorno> hechos;  // extents of finished subtrees awaiting their parent
    std::vector<std::vector<par>> libres;  // spent extents, reused to spare allocations
    std::vector<double> pos;
    colocador c;
    const auto nueva_hoja = [&] {
        contorno h;
        if (!libres.empty()) {
            h.niveles = std::move(libres.back());
            libres.pop_back();
            h.niveles.clear();
        }
        h.niveles.emplace_back(0.0, 0.0);
        return h;
    };
    while (!pila.empty()) {
        marco& m = pila.back();
        const auto hijos = m.nodo->hijos;
        if (m.siguiente < hijos.size()) {
            const nodo_sld* h = hijos[m.siguiente++];
            if (h->hijos.empty()) {
                hechos.push_back(nueva_hoja());
            } else {
                pila.push_back({h, 0});
            }
            continue;
        }
        pila.pop_back();
        if (hijos.empty()) {  // only a childless root gets here
            hechos.push_back(nueva_hoja());
            continue;
        }
        const std::size_t k = hijos.size();
        const std::span<contorno> suyos(hechos.data() + (hechos.size() - k), k);
        c.colocar(suyos, pos);
        std::size_t mas_alto = 0;
        for (std::size_t i = 0; i < k; ++i) {
            const int numero = hijos[i]->numero;
            if (numero >= 1 && static_cast<std::size_t>(numero) <= desplazamientos.size()) {
                desplazamientos[static_cast<std::size_t>(numero) - 1] = pos[i];
            }
            if (suyos[i].altura() > suyos[mas_alto].altura()) mas_alto = i;
        }
        // mergelist in place on the tallest child's extent: at each depth the left comes from
        // the first child that reaches it and the right from the last.
        contorno& r = suyos[mas_alto];
        r.base += pos[mas_alto];
        for (std::size_t j = 0, cubiertos = 0; j < mas_alto; ++j) {
            for (; cubiertos < suyos[j].altura(); ++cubiertos) {
                r.fijar_izquierda(cubiertos, suyos[j].izquierda(cubiertos) + pos[j]);
            }
        }
        for (std::size_t j = k, cubiertos = 0; j-- > mas_alto + 1;) {
            for (; cubiertos < suyos[j].altura(); ++cubiertos) {
                r.fijar_derecha(cubiertos, suyos[j].derecha(cubiertos) + pos[j]);
            }
        }
        r.niveles.emplace_back(-r.base, -r.base);  // the node itself, at 0
        contorno resultado = std::move(r);
        for (std::size_t i = 0; i < k; ++i) {
            if (i != mas_alto) libres.push_back(std::move(suyos[i].niveles));
        }
        hechos.resize(hechos.size() - k);
        hechos.push_back(std::move(resultado));
    }
    if (raiz.numero >= 1 && static_cast<std::size_t>(raiz.numero) <= desplazamientos.size()) {
        desplazamientos[static_cast<std::size_t>(raiz.numero) - 1] = 0.0;
    }
    desplazamientos.resize(numero_nodos);
    return desplazamientos;
}

namespace detail {

extension moveextent(extension e, double d) {
    for (auto& [i, r] : e) {
        i += d;
        r += d;
    }
    return e;
}

extension mergeP(const extension& a, const extension& b) {
    extension r;
    r.reserve(std::max(a.size(), b.size()));
    for (std::size_t l = 0; l < std::max(a.size(), b.size()); ++l) {
        if (l < a.size() && l < b.size()) {
            r.emplace_back(a[l].first, b[l].second);
        } else {
            r.push_back(l < a.size() ? a[l] : b[l]);
        }
    }
    return r;
}

extension mergelist(const std::vector<extension>& es) {
    extension r;
    for (auto it = es.rbegin(); it != es.rend(); ++it) r = mergeP(*it, r);
    return r;
}

double fit(const extension& a, const extension& b) {
    double d = 0.0;
    for (std::size_t l = 0; l < std::min(a.size(), b.size()); ++l) {
        d = std::max(d, a[l].second - b[l].first + 1.0);
    }
    return d;
}

std::vector<double> fitlistl(const std::vector<extension>& es) {
    std::vector<double> xs;
    extension acumulada;
    for (const auto& e : es) {
        const double x = fit(acumulada, e);
        xs.push_back(x);
        acumulada = mergeP(acumulada, moveextent(e, x));
    }
    return xs;
}

std::vector<double> fitlistr(const std::vector<extension>& es) {
    std::vector<double> ys(es.size());
    extension acumulada;
    for (std::size_t i = es.size(); i-- > 0;) {
        const double y = -fit(es[i], acumulada);
        ys[i] = y;
        acumulada = mergeP(moveextent(es[i], y), acumulada);
    }
    return ys;
}

double mean(double x, double y) { return (x + y) / 2.0; }

std::vector<double> fitlist(const std::vector<extension>& es) {
    const auto xs = fitlistl(es), ys = fitlistr(es);
    std::vector<double> r(es.size());
    for (std::size_t i = 0; i < es.size(); ++i) r[i] = mean(xs[i], ys[i]);
    return r;
}

void movetree(std::vector<double>& desplazamientos, int numero, double d) {
    assert(numero >= 1 && static_cast<std::size_t>(numero) <= desplazamientos.size());
    desplazamientos[static_cast<std::size_t>(numero) - 1] += d;
}

extension designP(const nodo_sld& nodo, std::vector<double>& desplazamientos) {
    std::vector<extension> es;
    for (const nodo_sld* h : nodo.hijos) {
        es.push_back(designP(*h, desplazamientos));
        desplazamientos[static_cast<std::size_t>(h->numero) - 1] = 0.0;
    }
    const auto posiciones = fitlist(es);
    for (std::size_t i = 0; i < es.size(); ++i) {
        movetree(desplazamientos, nodo.hijos[i]->numero, posiciones[i]);
        es[i] = moveextent(std::move(es[i]), posiciones[i]);
    }
    extension r{{0.0, 0.0}};
    const extension hijos = mergelist(es);
    r.insert(r.end(), hijos.begin(), hijos.end());
    return r;
}

}  // namespace detail

}  // namespace quilvar
