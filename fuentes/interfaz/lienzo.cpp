#include "interfaz/lienzo.h"

#include <QKeyEvent>

namespace quilvar {

lienzo::lienzo(QWidget* padre) : QGraphicsView(padre) {
    setScene(&m_escena);
    m_escena.setBackgroundBrush(Qt::white);
    // The scene grows as nodes appear; indexing it would only slow the few items it holds.
    m_escena.setItemIndexMethod(QGraphicsScene::NoIndex);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setDragMode(QGraphicsView::NoDrag);
}

void lienzo::ajustar_limites() {
    const QRectF dibujo = m_escena.itemsBoundingRect();
    m_escena.setSceneRect(dibujo.united(QRectF(0, 0, 1, 1)).adjusted(0, 0, 20, 20));
}

bool lienzo::event(QEvent* evento) {
    // Tab would otherwise move the focus away instead of running to the next breakpoint.
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            keyPressEvent(tecla);
            return true;
        }
    }
    return QGraphicsView::event(evento);
}

void lienzo::keyPressEvent(QKeyEvent* evento) {
    if (al_pulsar_tecla) {
        al_pulsar_tecla(evento);
        evento->accept();
        return;
    }
    QGraphicsView::keyPressEvent(evento);
}

}  // namespace quilvar
