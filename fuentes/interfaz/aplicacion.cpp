/*
 * Starts the window application. It picks out --screenshot, prepares the message table so its
 * reports appear as dialogs, opens the main window on the example program and goal, and runs the
 * event loop.
 */
#include "interfaz/aplicacion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <iostream>

#include "exportacion/carpetas_datos.h"
#include "interfaz/kit_qt.h"
#include "interfaz/menu_basico.h"
#include "modelo/idioma.h"

namespace quilvar {

int abrir_ventana(int argc, char** argv, const std::vector<std::string>& argumentos) {
    QApplication aplicacion(argc, argv);
    std::string captura;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        // Every other argument is ignored, and with several --screenshot options the last one
        // wins.
        if (argumentos[i] == "--screenshot" && i + 1 < argumentos.size()) captura = argumentos[++i];
    }

    opciones_idioma opciones_textos;
    opciones_textos.carpetas_alternativas = carpetas_idioma();
    opciones_textos.informe = [](const std::string& mensaje) {
        QMessageBox::information(nullptr, QString::fromLatin1(myapp::titulo), a_qstring(mensaje));
    };
    idioma::preparar_global(std::move(opciones_textos));

    opciones_ventana opciones;
    opciones.programa = buscar_dato("ejemplos/programa.pl").string();
    opciones.objetivo = buscar_dato("ejemplos/objetivo.pl").string();
    std::unique_ptr<myapp> ventana;
    try {
        ventana = std::make_unique<myapp>(std::move(opciones));
    } catch (const error_arranque& e) {
        if (*e.what()) std::cerr << e.what() << '\n';
        return 1;
    }
    // Maximized rather than full screen: the title bar stays, as the frame's own state had it.
    ventana->showMaximized();
    if (!captura.empty()) {
        // The grab waits 800 ms so the window has been painted. The lambda holds ventana by
        // reference, which stays valid because exec runs inside this function.
        QTimer::singleShot(800, ventana.get(), [&ventana, captura] {
            const bool ok = ventana->grab().save(QString::fromStdString(captura));
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return QApplication::exec();
}

}  // namespace quilvar
