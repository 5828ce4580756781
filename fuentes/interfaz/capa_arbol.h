// The tree on the canvas as one graphics item. A scene item per node makes a 100,000-node tree
// unusable, so this item keeps one small record per drawn node and paints only those that a
// spatial grid places in the exposed rectangle.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace quilvar {

struct dibujo_nodo {
    QString texto;  // lines centred
    QColor color;
    QRectF caja_texto;
    QString etiqueta;  // empty at the root
    QColor color_etiqueta;
    QRectF caja_etiqueta;
    int padre = -1;  // position in the item of the parent's drawing, -1 at the root
};

class capa_arbol : public QGraphicsItem {
public:
    capa_arbol();

    void limpiar();
    // Returns the drawing's position; the parent must have been added before.
    int anadir(dibujo_nodo dibujo);
    void poner_fuente(const QFont& fuente);

    [[nodiscard]] int cantidad() const { return static_cast<int>(m_dibujos.size()); }
    [[nodiscard]] const dibujo_nodo& dibujo(int i) const { return m_dibujos.at(i); }

    // Position of the drawing whose node text (or arc label) holds the point, -1 if none.
    [[nodiscard]] int nodo_en(QPointF punto) const;
    [[nodiscard]] int etiqueta_en(QPointF punto) const;
    // The drawings the grid hands to a paint of the rectangle, in order (for tests and benches).
    [[nodiscard]] std::vector<int> visibles(const QRectF& zona) const;

    std::function<void(int)> al_doble_clic_nodo;
    std::function<void(int)> al_doble_clic_etiqueta;

    [[nodiscard]] QRectF boundingRect() const override { return m_limites; }
    void paint(QPainter* pintor, const QStyleOptionGraphicsItem* opcion, QWidget*) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) override;

private:
    static constexpr double lado_celda = 256.0;
    [[nodiscard]] QRectF caja_arco(const dibujo_nodo& d) const;
    void indexar(int i, const QRectF& zona);
    template <class F>
    void recorrer_celdas(const QRectF& zona, F&& f) const;

    std::vector<dibujo_nodo> m_dibujos;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> m_celdas;
    mutable std::vector<std::uint32_t> m_sello;
    mutable std::uint32_t m_sello_actual = 0;
    QRectF m_limites;
    QFont m_fuente;
};

}  // namespace quilvar
