// One QApplication for the whole test binary (offscreen under CTest).
#pragma once

#include <QApplication>
#include <cstdlib>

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

}  // namespace quilvar::pruebas
