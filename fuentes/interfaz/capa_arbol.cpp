/*
 * Draws a tree as one graphics item holding each node's text, label and arc to its parent. It
 * finds what lies in a region through a grid of square cells keyed by cell coordinates. anadir
 * stores a drawing, indexes the cells its boxes and arc cross, and grows the bounds. visibles
 * lists the drawings in a region once each, and both painting and hit tests use it.
 */
#include "interfaz/capa_arbol.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

#include "interfaz/kit_qt.h"

namespace quilvar {

namespace {

QPointF salida(const QRectF& caja) { return {caja.center().x(), caja.bottom()}; }
QPointF llegada(const QRectF& caja) { return {caja.center().x(), caja.top()}; }

// Packs the two cell coordinates into one key, with x in the high 32 bits. A negative coordinate
// keeps its low 32 bits, so cell (-1, 0) gets key 0xFFFFFFFF00000000.
std::uint64_t clave_celda(std::int64_t cx, std::int64_t cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
           static_cast<std::uint32_t>(cy);
}

}  // namespace

capa_arbol::capa_arbol() { setFlag(ItemUsesExtendedStyleOption); }

void capa_arbol::limpiar() {
    prepareGeometryChange();
    m_dibujos.clear();
    m_celdas.clear();
    m_sello.clear();
    m_limites = QRectF();
}

void capa_arbol::poner_fuente(const QFont& fuente) {
    m_fuente = fuente;
    update();
}

QRectF capa_arbol::caja_arco(const dibujo_nodo& d) const {
    if (d.padre < 0) return {};
    const QPointF a = salida(m_dibujos[d.padre].caja_texto);
    const QPointF b = llegada(d.caja_texto);
    // Arrowheads reach a few pixels beside the line.
    return QRectF(a, b).normalized().adjusted(-6, -6, 6, 6);
}

template <class F>
void capa_arbol::recorrer_celdas(const QRectF& zona, F&& f) const {
    // Skips only a rectangle with no width and no height; a zero-width strip still visits the
    // cells it touches.
    if (zona.isEmpty() && zona.width() <= 0 && zona.height() <= 0) return;
    const auto x0 = static_cast<std::int64_t>(std::floor(zona.left() / lado_celda));
    const auto x1 = static_cast<std::int64_t>(std::floor(zona.right() / lado_celda));
    const auto y0 = static_cast<std::int64_t>(std::floor(zona.top() / lado_celda));
    const auto y1 = static_cast<std::int64_t>(std::floor(zona.bottom() / lado_celda));
    for (auto cy = y0; cy <= y1; ++cy) {
        for (auto cx = x0; cx <= x1; ++cx) f(clave_celda(cx, cy));
    }
}

void capa_arbol::indexar(int i, const QRectF& zona) {
    recorrer_celdas(zona, [&](std::uint64_t clave) {
        auto& celda = m_celdas[clave];
        // Drawing i is the newest one, and its text box, label and arc pieces often share cells.
        // So checking only the back of the list is enough to avoid repeats.
        if (celda.empty() || celda.back() != i) celda.push_back(i);
    });
}

int capa_arbol::anadir(dibujo_nodo dibujo) {
    const int i = static_cast<int>(m_dibujos.size());
    // A parent index not yet stored becomes -1, so caja_arco and paint only read drawings already
    // present.
    if (dibujo.padre >= i) dibujo.padre = -1;
    m_dibujos.push_back(std::move(dibujo));
    m_sello.push_back(0);
    const dibujo_nodo& d = m_dibujos.back();
    QRectF zona = d.caja_texto;
    if (!d.etiqueta.isEmpty()) zona |= d.caja_etiqueta;
    if (d.padre >= 0) zona |= caja_arco(d);
    indexar(i, d.caja_texto);
    if (!d.etiqueta.isEmpty()) indexar(i, d.caja_etiqueta);
    if (d.padre >= 0) {
        // Only the cells the arc crosses: a long arc near the root of a wide tree would
        // otherwise fill a whole band of cells.
        const QPointF a = salida(m_dibujos[d.padre].caja_texto);
        const QPointF b = llegada(d.caja_texto);
        const double largo = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Steps are at most half a cell long. An arc 250 long with cells of side 100 gives
        // ceil(250 / 50) = 5 pieces, each padded by 6 for the arrowhead.
        const int pasos = std::max(1, static_cast<int>(std::ceil(largo / (lado_celda / 2))));
        for (int k = 0; k < pasos; ++k) {
            const QPointF p = a + (b - a) * (double(k) / pasos);
            const QPointF q = a + (b - a) * (double(k + 1) / pasos);
            indexar(i, QRectF(p, q).normalized().adjusted(-6, -6, 6, 6));
        }
    }
    // The bounds only grow, and prepareGeometryChange is called just before they change, as the
    // scene requires.
    if (!m_limites.contains(zona)) {
        prepareGeometryChange();
        m_limites = m_limites.isNull() ? zona : (m_limites | zona);
    }
    update(zona);
    return i;
}

std::vector<int> capa_arbol::visibles(const QRectF& zona) const {
    std::vector<int> lista;
    // Stamps mark drawings already listed in this query, so no set has to be cleared each time.
    // When the counter wraps to 0, every stamp is reset so old marks cannot match.
    if (++m_sello_actual == 0) {
        std::fill(m_sello.begin(), m_sello.end(), 0);
        m_sello_actual = 1;
    }
    recorrer_celdas(zona, [&](std::uint64_t clave) {
        const auto it = m_celdas.find(clave);
        if (it == m_celdas.end()) return;
        for (const std::int32_t i : it->second) {
            if (m_sello[i] != m_sello_actual) {
                m_sello[i] = m_sello_actual;
                lista.push_back(i);
            }
        }
    });
    // Sorted into insertion order, so later drawings paint over earlier ones.
    std::sort(lista.begin(), lista.end());
    return lista;
}

int capa_arbol::nodo_en(QPointF punto) const {
    const auto lista = visibles(QRectF(punto, QSizeF(0.5, 0.5)));
    // Walks from the highest index, so where boxes overlap the drawing painted last wins.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
        if (m_dibujos[*it].caja_texto.contains(punto)) return *it;
    }
    return -1;
}

int capa_arbol::etiqueta_en(QPointF punto) const {
    const auto lista = visibles(QRectF(punto, QSizeF(0.5, 0.5)));
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
        const dibujo_nodo& d = m_dibujos[*it];
        if (!d.etiqueta.isEmpty() && d.caja_etiqueta.contains(punto)) return *it;
    }
    return -1;
}

void capa_arbol::paint(QPainter* pintor, const QStyleOptionGraphicsItem* opcion, QWidget*) {
    QRectF zona = opcion ? opcion->exposedRect : m_limites;
    // A render of part of the scene (printing, a screenshot) exposes the whole item and clips
    // instead.
    if (pintor->hasClipping()) zona &= pintor->clipBoundingRect();
    pintor->setFont(m_fuente);
    pintor->setRenderHint(QPainter::Antialiasing, true);
    const QPen negro(Qt::black, 1.0);
    // A listed drawing's arc is painted whole even when only part of it lies in the zone; its text
    // and label are drawn only when their boxes meet the zone.
    for (const int i : visibles(zona)) {
        const dibujo_nodo& d = m_dibujos[i];
        if (d.padre >= 0) {
            pintor->setPen(negro);
            pintar_linea_flecha(*pintor, salida(m_dibujos[d.padre].caja_texto),
                                llegada(d.caja_texto), false, true);
        }
        if (d.caja_texto.intersects(zona)) {
            pintor->setPen(d.color);
            pintor->drawText(d.caja_texto, Qt::AlignHCenter | Qt::AlignTop, d.texto);
        }
        if (!d.etiqueta.isEmpty() && d.caja_etiqueta.intersects(zona)) {
            pintor->setPen(d.color_etiqueta);
            pintor->drawText(d.caja_etiqueta, Qt::AlignLeft | Qt::AlignTop, d.etiqueta);
        }
    }
}

void capa_arbol::mousePressEvent(QGraphicsSceneMouseEvent* evento) {
    // The scene hands a double click only to an item that took the press before it.
    const QPointF p = evento->pos();
    // Accepts only when a node or label lies under the pointer; other presses go on to whatever
    // lies beneath.
    if (nodo_en(p) >= 0 || etiqueta_en(p) >= 0) {
        evento->accept();
    } else {
        evento->ignore();
    }
}

void capa_arbol::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) {
    // Only a plain left double click acts, and a node wins over a label at the same point.
    if (evento->button() != Qt::LeftButton || evento->modifiers() != Qt::NoModifier) {
        evento->ignore();
        return;
    }
    const QPointF p = evento->pos();
    if (const int i = nodo_en(p); i >= 0) {
        if (al_doble_clic_nodo) al_doble_clic_nodo(i);
        return;
    }
    if (const int i = etiqueta_en(p); i >= 0) {
        if (al_doble_clic_etiqueta) al_doble_clic_etiqueta(i);
        return;
    }
    evento->ignore();
}

}  // namespace quilvar
