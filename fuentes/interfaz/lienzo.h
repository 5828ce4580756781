// The canvas `lienzoArbol`: a scene in a scrolling view that is also the frame's input window.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <functional>

namespace quilvar {

class lienzo : public QGraphicsView {
    Q_OBJECT
public:
    explicit lienzo(QWidget* padre = nullptr);

    [[nodiscard]] QGraphicsScene& escena() { return m_escena; }
    // Fits the scrollable area to what is drawn, so both scroll bars reach every node.
    void ajustar_limites();

    // Every key press reaches this, Tab and the arrows included; the view itself scrolls only
    // with the scroll bars and the wheel.
    std::function<void(QKeyEvent*)> al_pulsar_tecla;

protected:
    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QGraphicsScene m_escena;
};

}  // namespace quilvar
