// One QApplication for the whole test binary (offscreen under CTest).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quilvar::pruebas {

inline QApplication& aplicacion() {
    static int argc = 1;
    static char nombre[] = "pruebas_interfaz";
    static char* argv[] = {nombre, nullptr};
    static QApplication* app = [] {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The visible top-level dialog of that object name, if any.
template <class T = QWidget>
T* dialogo(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nombre && w->isVisible()) return qobject_cast<T*>(w);
    }
    return nullptr;
}

inline void cerrar_dialogos() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(w)) w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the named button of a dialog.
inline void pulsar(QWidget* d, const char* boton) {
    ASSERT_NE(d, nullptr);
    auto* b = d->findChild<QAbstractButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    b->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace quilvar::pruebas
